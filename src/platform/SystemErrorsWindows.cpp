// What a Windows error number means for a file the program wants to write.
#include "platform/SystemErrors.h"

#include <windows.h>

namespace {

// ERROR_DISK_QUOTA_EXCEEDED, which mingw-w64's headers lack.
constexpr DWORD kDiskQuotaExceeded = 1295;

} // namespace

SystemErrorKind ClassifySystemError(int error) {
    // Back to DWORD, the type GetLastError() returns and kDiskQuotaExceeded has.
    switch (static_cast<DWORD>(error)) {
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
        return SystemErrorKind::NoAccess;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return SystemErrorKind::Locked;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case kDiskQuotaExceeded:
        return SystemErrorKind::NoRoom;
    default:
        return SystemErrorKind::Other;
    }
}
