// A file's modification time and size on Linux, to tell whether a cached copy is still good.
#include "platform/FileStamp.h"

#include <sys/stat.h>

std::optional<FileStamp> GetFileStamp(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    return FileStamp{static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec,
                     static_cast<std::int64_t>(info.st_size)};
}
