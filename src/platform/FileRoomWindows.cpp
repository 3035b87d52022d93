// Whether a file can still grow on Windows: the free space left to this user.
#include "platform/FileRoom.h"

#include <windows.h>

#include "platform/Utf16Windows.h"

namespace {

// Less than this left counts as nothing: a database writes whole pages and journal frames.
constexpr std::uint64_t kSlackBytes = 64 * 1024;

} // namespace

bool IsOutOfRoom(const std::string& folder, std::int64_t /*fileBytes*/) {
    // Free space for this user: disk quotas included. Windows sets no per-process file-size limit.
    ULARGE_INTEGER available{};
    return ::GetDiskFreeSpaceExW(WidePath(folder).c_str(), &available, nullptr, nullptr) &&
           available.QuadPart < kSlackBytes;
}

void FailWritesPastTheFileSizeLimit() {}
