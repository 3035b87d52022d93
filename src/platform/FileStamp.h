#pragma once

#include <cstdint>
#include <optional>
#include <string>

// What changes when a file is replaced or rewritten: enough to tell whether a cached copy of its
// contents is still good.
struct FileStamp {
    std::int64_t modifiedNs = 0;
    std::int64_t size = 0;

    bool operator==(const FileStamp&) const = default;
};

// None when the path names no regular file.
std::optional<FileStamp> GetFileStamp(const std::string& path);
