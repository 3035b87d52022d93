// Starting the program at login on Linux: the desktop entry in the user's autostart folder.
#include "config/Autostart.h"

#include "config/FileLocations.h"
#include "platform/Files.h"
#include "platform/UserFolders.h"

namespace {

constexpr const char* kAutostartFolder = "/autostart";

std::string AutostartFolder() {
    const std::string home = UserConfigHome();
    return home.empty() ? std::string() : home + kAutostartFolder;
}

// A value of type string: backslashes and line ends are escaped.
std::string EscapedString(const std::string& text) {
    std::string escaped;
    for (char c : text) {
        switch (c) {
        case '\\':
            escaped += "\\\\";
            break;
        case '\n':
            escaped += "\\n";
            break;
        case '\r':
            escaped += "\\r";
            break;
        case '\t':
            escaped += "\\t";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

// One Exec argument, quoted so that blanks and reserved characters stay part of it; "%" would
// otherwise start a field code.
std::string QuotedArgument(const std::string& argument) {
    std::string quoted = "\"";
    for (char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') {
            quoted += '\\';
        } else if (c == '%') {
            // A percent sign is doubled, not given a backslash: "50%" becomes "50%%".
            quoted += '%';
        }
        quoted += c;
    }
    return quoted + '"';
}

// A desktop's "off" switch for an entry: Hidden=true, blanks around "=" allowed.
bool IsHidden(const std::string& entry) {
    std::string line;
    // The added line end makes the last line count even when the file does not end with one.
    for (char c : entry + '\n') {
        if (c == '\n' || c == '\r') {
            if (line == "Hidden=true") {
                return true;
            }
            line.clear();
        } else if (c != ' ' && c != '\t') {
            line += c;
        }
    }
    return false;
}

} // namespace

std::string AutostartEntryPath() {
    const std::string folder = AutostartFolder();
    return folder.empty() ? std::string() : folder + "/" BREVANE_APP_ID ".desktop";
}

bool IsAutostartOn() {
    const std::string path = AutostartEntryPath();
    std::string entry;
    // An entry that cannot be read counts as off, like a missing one.
    return !path.empty() && ReadWholeFile(path, entry) == ReadResult::Read && !IsHidden(entry);
}

std::string AutostartEntryText(const std::string& programPath) {
    // The Exec path is escaped twice, first as an argument and then as a string, so "$" in the
    // path ends up as two backslashes and "$". TryExec takes the bare path without quotes, so it
    // gets the string escapes alone.
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Brevane\n"
           "Exec=" +
           EscapedString(QuotedArgument(programPath)) +
           "\n"
           "TryExec=" +
           EscapedString(programPath) +
           "\n"
           "Icon=" BREVANE_APP_ID "\n"
           "Terminal=false\n";
}

bool EnableAutostart(const std::string& programPath) {
    const std::string path = AutostartEntryPath();
    // The order matters: the folder must exist before the entry is written into it, and a failure
    // stops the steps after it.
    return !path.empty() && CreateFolderPath(AutostartFolder()) &&
           ReplaceFileContents(path, AutostartEntryText(programPath));
}

bool DisableAutostart() {
    const std::string path = AutostartEntryPath();
    return path.empty() || RemoveFile(path);
}

std::string AutostartEntryPlace() {
    return AutostartEntryPath();
}
