// Why recording stands still, told from SQLite's and the system's errors.
#include "record/RecordStatus.h"

#include <sqlite3.h>

#include "platform/SystemErrors.h"

// Chooses the pause from SQLite's primary result code alone, except for SQLITE_CANTOPEN, which
// says only that the open failed; the system error kept beside it is then classified to tell a
// refused folder from a full disk or a lock. Codes with no case of their own, such as
// SQLITE_IOERR, come out as Failed. RecordPauseText words the chosen pause for the log.
RecordPause ClassifyRecordError(const SqliteError& error) {
    switch (error.Primary()) {
    case SQLITE_OK:
        return RecordPause::None;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return RecordPause::Locked;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return RecordPause::Damaged;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return RecordPause::ReadOnly;
    case SQLITE_FULL:
        return RecordPause::DiskFull;
    case SQLITE_CANTOPEN:
        break;
    default:
        return RecordPause::Failed;
    }
    // A file or folder that cannot be opened: the system's error, kept at once, tells why.
    switch (ClassifySystemError(error.systemError)) {
    case SystemErrorKind::NoAccess:
        return RecordPause::ReadOnly;
    case SystemErrorKind::NoRoom:
        return RecordPause::DiskFull;
    case SystemErrorKind::Locked:
        return RecordPause::Locked;
    case SystemErrorKind::Other:
        return RecordPause::Failed;
    }
    return RecordPause::Failed;
}

std::string_view RecordPauseText(RecordPause pause) {
    switch (pause) {
    case RecordPause::None:
        return "recording";
    case RecordPause::Locked:
        return "the database is locked by another program";
    case RecordPause::Damaged:
        return "the database is damaged";
    case RecordPause::ReadOnly:
        return "the database or its folder is read-only";
    case RecordPause::DiskFull:
        return "the disk is full";
    case RecordPause::Failed:
        // Leaves the switch for the general text below, which also serves a value outside the
        // enumeration.
        break;
    }
    return "the database cannot be written";
}
