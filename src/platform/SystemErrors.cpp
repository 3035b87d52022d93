// What a Linux error number means for a file the program wants to write.
#include "platform/SystemErrors.h"

#include <cerrno>

SystemErrorKind ClassifySystemError(int error) {
    switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
        return SystemErrorKind::NoAccess;
    case ENOSPC:
    case EDQUOT:
        return SystemErrorKind::NoRoom;
    default:
        return SystemErrorKind::Other;
    }
}
