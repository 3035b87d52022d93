// A file's modification time and size on Windows, to tell whether a cached copy is still good.
#include "platform/FileStamp.h"

#include <windows.h>

#include "platform/Utf16Windows.h"

std::optional<FileStamp> GetFileStamp(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA info{};
    if (!::GetFileAttributesExW(WidePath(path).c_str(), GetFileExInfoStandard, &info) ||
        (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0) {
        return std::nullopt;
    }
    // File times count 100 ns steps.
    const std::int64_t written = (static_cast<std::int64_t>(info.ftLastWriteTime.dwHighDateTime) << 32) |
                                 info.ftLastWriteTime.dwLowDateTime;
    // The size comes in two 32-bit halves: high 1 and low 5 give 4294967301 bytes.
    const std::int64_t size = (static_cast<std::int64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    return FileStamp{written * 100, size};
}
