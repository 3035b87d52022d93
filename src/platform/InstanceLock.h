#pragma once

#include <string>

// Takes the lock of this name for the current user's logon and keeps it until the process ends;
// the system drops it when the process dies, however it dies. False when another process holds
// it or it cannot be made. On Linux the lock is a file of that name in the user's runtime folder,
// on Windows a named mutex.
bool HoldInstanceLock(const std::string& name);
