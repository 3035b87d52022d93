// The program data folder and the user's folders on Windows, as the system names them.
#include "platform/UserFolders.h"

#include <shlobj.h>
#include <windows.h>

#include "platform/Utf16Windows.h"

std::string ApplicationDataHome() {
    // Asked without making it: Windows keeps it, and a missing one is better reported than made.
    PWSTR folder = nullptr;
    std::string path;
    if (::SHGetKnownFolderPath(FOLDERID_ProgramData, KF_FLAG_DONT_VERIFY, nullptr, &folder) == S_OK) {
        path = ProgramPath(folder);
    }
    ::CoTaskMemFree(folder);
    return path;
}
