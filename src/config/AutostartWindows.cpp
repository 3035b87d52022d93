// Starting the program at login on Windows: the value under the current user's Run key.
#include "config/Autostart.h"

#include <algorithm>

#include "platform/RunAtLogin.h"

namespace {

constexpr const char* kRunValueName = "Brevane";

} // namespace

bool IsAutostartOn() {
    return RunAtLoginCommand(kRunValueName).has_value();
}

std::string AutostartCommand(const std::string& programPath) {
    std::string command = programPath;
    std::replace(command.begin(), command.end(), '/', '\\');
    // Quoted: the program folder may hold blanks ("C:\Program Files").
    return '"' + command + '"';
}

bool EnableAutostart(const std::string& programPath) {
    return SetRunAtLogin(kRunValueName, AutostartCommand(programPath));
}

bool DisableAutostart() {
    return RemoveRunAtLogin(kRunValueName);
}

std::string AutostartEntryPlace() {
    return std::string("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run\\") +
           kRunValueName;
}
