#pragma once

#include <cstdint>
#include <string>

// True when a file of this size in the folder cannot grow: its file system has no free block
// left for this process, or the size reached the process's file-size limit. A write that failed
// with an input/output error is told from a full disk this way, since the error number behind it
// is not always kept.
bool IsOutOfRoom(const std::string& folder, std::int64_t fileBytes);

// A write that reaches the process's file-size limit fails, as one on a full disk does, instead of
// ending the program (Linux sends SIGXFSZ by default; Windows has no such limit).
void FailWritesPastTheFileSizeLimit();
