#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The record keeps one database per day, "Brevane-YYYY-MM-DD.db" (the local date) in the folder
// "records" of the data folder, beside "logfiles".

std::string RecordFolder();

// The local date of a moment (seconds since 1 January 1970), "YYYY-MM-DD".
std::string RecordDay(std::int64_t moment);

std::string RecordFilePath(const std::string& folder, std::string_view day);

// The file of the current day, by the program clock, in RecordFolder().
std::string TodaysRecordFile();

// Removes the day files dated more than keepDays days before today ("YYYY-MM-DD"), with their
// journal files, and returns the names of the files removed. Other files are never touched;
// keepDays of 0 or less keeps everything.
std::vector<std::string> RemoveOldRecordFiles(const std::string& folder, int keepDays,
                                              std::string_view today);
