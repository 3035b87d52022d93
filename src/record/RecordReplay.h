#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A line as the record kept it.
struct RecordedLine {
    std::int64_t arrivalMs = 0;
    std::int64_t connection = 0;
    std::string text;
};

// Which part of a recorded day to read: local times of day, in seconds since midnight, on the day
// of the file's first line. A bound left out reads from the first line or to the last.
struct ReplayWindow {
    std::optional<int> from; // lines that arrived at or after it
    std::optional<int> to;   // lines that arrived before it
};

// True when the file begins as an SQLite database does.
bool IsDatabaseFile(const std::string& path);

// The lines of a day file of the record within the window, in the order they arrived. False with
// a message when the file cannot be read as a record.
bool ReadRecordedLines(const std::string& path, const ReplayWindow& window, std::vector<RecordedLine>& lines,
                       std::string& error);

// "HH:MM" or "HH:MM:SS" (hours 0 to 24, 24 only as 24:00 or 24:00:00) in seconds since midnight;
// none for anything else.
std::optional<int> ParseTimeOfDay(std::string_view text);
