#include "config/FileLocations.h"

#include <atomic>
#include <mutex>

#include "platform/Files.h"
#include "platform/UserFolders.h"

namespace {

constexpr const char* kPortableMarker = "/Brevane.portable";
constexpr const char* kInstalledSubfolder = "/Ostrel/Brevane";

std::mutex g_overrideMutex;
std::string g_dataFolderOverride;

std::string DataFolderOverride() {
    std::lock_guard lock(g_overrideMutex);
    return g_dataFolderOverride;
}

} // namespace

std::string GetProgramFolder() {
    const std::string path = ExecutablePath();
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

bool IsPortable() {
    static const bool portable = FileExists(GetProgramFolder() + kPortableMarker);
    return portable;
}

std::string GetDataFolder() {
    std::string folder = DataFolderOverride();
    if (folder.empty()) {
        if (IsPortable()) {
            return GetProgramFolder();
        }
        folder = UserDataHome() + kInstalledSubfolder;
    }
    return CreateFolderPath(folder) ? folder : std::string();
}

std::string GetLogFolder() {
    const std::string folder = GetDataFolder() + "/logfiles";
    CreateFolderPath(folder);
    return folder;
}

std::string GetLogFilePath() {
    return GetLogFolder() + "/Brevane.log";
}

std::string GetIniFilePath() {
    return GetDataFolder() + "/Brevane.ini";
}

std::string HelpFileName(Language language) {
    if (language == BuildLanguage()) {
        return "/Brevane.pdf";
    }
    return language == Language::French ? "/Brevane-fr.pdf" : "/Brevane-en.pdf";
}

bool CreateFolderPath(const std::string& path) {
    if (path.empty()) {
        return false;
    }
    std::string work = path;
    if (work.back() == '/') {
        work.pop_back();
    }
    if (MakeOneFolder(work) == MakeFolderResult::Created) {
        return true;
    }
    // Make each parent in turn; one that exists already, or a prefix that is no folder to make,
    // is passed over.
    for (size_t i = 1; i < work.size(); ++i) {
        if (work[i] == '/' && MakeOneFolder(work.substr(0, i)) == MakeFolderResult::ParentMissing) {
            return false;
        }
    }
    // Report what is there: a folder that already existed counts, one that could not be made does not.
    MakeOneFolder(work);
    return IsFolder(work);
}

void SetDataFolderOverride(const std::string& folder) {
    std::lock_guard lock(g_overrideMutex);
    g_dataFolderOverride = folder;
}
