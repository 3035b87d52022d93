#pragma once

#include <string>

// Takes an exclusive lock on the file (created when missing) and keeps it until the process ends;
// the system drops it when the process dies, however it dies. False when another holder has it or
// the file cannot be opened.
bool HoldProcessLock(const std::string& path);
