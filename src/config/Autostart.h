#pragma once

#include <string>

// The user's start-at-login entry. On Linux a desktop entry in $XDG_CONFIG_HOME/autostart (default
// ~/.config/autostart) named after the program's desktop id, which desktops start at login; on
// Windows the value "Brevane" under the current user's Run key (Autostart.cpp, AutostartWindows.cpp).

// True when the entry exists (on Linux: and is not marked Hidden=true, which desktops skip).
bool IsAutostartOn();

// Writes the entry that starts the program at this path (the running executable, whichever the
// mode), with its folder when missing; false when it could not be written.
bool EnableAutostart(const std::string& programPath);
// Removes the entry; false when it is still there afterwards.
bool DisableAutostart();
// Where the entry is, for a message: the desktop entry's path, or the registry value's key and name.
std::string AutostartEntryPlace();

// Linux alone:

// The desktop entry's path; empty when the user has no configuration folder.
std::string AutostartEntryPath();
// The entry that starts the program at this path.
std::string AutostartEntryText(const std::string& programPath);

// Windows alone: the command the Run value holds, the path quoted and with "\" between folders.
std::string AutostartCommand(const std::string& programPath);
