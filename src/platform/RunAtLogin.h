#pragma once

#include <optional>
#include <string>

// Windows alone: the programs Windows starts when the current user logs on, the values under
// HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Run. Names and commands are UTF-8.

// The command of that name; none when there is no such value, or when the user turned it off in
// the Startup page of the Task Manager or the Settings (Windows then starts nothing).
std::optional<std::string> RunAtLoginCommand(const std::string& name);
// Also turns it on again where the user had turned it off.
bool SetRunAtLogin(const std::string& name, const std::string& command);
// True when there is no value of that name afterwards.
bool RemoveRunAtLogin(const std::string& name);
