#pragma once

#include <string>

// The name of the single-instance lock: "Brevane.mtx" when installed; when portable, the program
// folder + "/Brevane.mtx" with every "/" replaced by "-", so each program folder runs once.
std::string SingleInstanceName();

// True when this process is the only instance for the current user's logon. The lock of that name
// (a file in the user's runtime folder on Linux, a named mutex on Windows) is held until the
// process ends. Any failure to take it
// counts as another instance running. Call once, before anything touches the settings.
bool AcquireSingleInstance();
