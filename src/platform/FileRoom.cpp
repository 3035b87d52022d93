// Whether a file can still grow on Linux: free blocks in its file system and the file-size limit.
#include "platform/FileRoom.h"

#include <csignal>

#include <sys/resource.h>
#include <sys/statvfs.h>

namespace {

// Less than this left counts as nothing: a database writes whole pages and journal frames.
constexpr std::uint64_t kSlackBytes = 64 * 1024;

} // namespace

bool IsOutOfRoom(const std::string& folder, std::int64_t fileBytes) {
    struct statvfs space {};
    if (::statvfs(folder.c_str(), &space) == 0 &&
        static_cast<std::uint64_t>(space.f_bavail) * space.f_frsize < kSlackBytes) {
        return true;
    }
    rlimit limit{};
    return ::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
           static_cast<std::uint64_t>(fileBytes) + kSlackBytes > limit.rlim_cur;
}

void FailWritesPastTheFileSizeLimit() {
    std::signal(SIGXFSZ, SIG_IGN);
}
