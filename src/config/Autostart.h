#pragma once

#include <string>

// The user's start-at-login entry: a desktop entry in $XDG_CONFIG_HOME/autostart (default
// ~/.config/autostart) named after the program's desktop id, which desktops start at login.

// Its path; empty when the user has no configuration folder.
std::string AutostartEntryPath();

// True when the entry exists and is not marked Hidden=true (the desktop then skips it).
bool IsAutostartOn();

// The entry that starts the program at this path (the running executable, whichever the mode).
std::string AutostartEntryText(const std::string& programPath);

// Writes the entry, with the folder when missing; false when it could not be written.
bool EnableAutostart(const std::string& programPath);
// Removes the entry; false when it is still there afterwards.
bool DisableAutostart();
