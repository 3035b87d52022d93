#pragma once

// What a system error number means for a file the program wants to write. The numbers are errno
// values on Linux and GetLastError() values on Windows, as SQLite reports them.
enum class SystemErrorKind {
    NoAccess, // read-only file, folder or medium, or no permission
    NoRoom,   // the disk or the user's quota is full
    Locked,   // another program holds the file (Windows)
    Other,
};

SystemErrorKind ClassifySystemError(int error);
