// Where the program keeps its files: program folder, data folder, log folder, portable or installed.
#include "config/FileLocations.h"

#include <atomic>
#include <mutex>
#include <utility>

#include "platform/Files.h"
#include "platform/UserFolders.h"

namespace {

constexpr const char* kPortableMarker = "/Brevane.portable";
constexpr const char* kInstalledSubfolder = "/Ostrel/Brevane";
constexpr const char* kLogSubfolder = "/logfiles";
constexpr const char* kLogFileName = "/Brevane.log";

std::mutex g_overrideMutex;
std::string g_dataFolderOverride;

std::string DataFolderOverride() {
    std::lock_guard lock(g_overrideMutex);
    return g_dataFolderOverride;
}

// Where the data folder is, and whether the program makes it when it is missing (a portable
// program's folder is there already).
struct DataFolderPlace {
    std::string path;
    bool madeWhenMissing = true;

    static DataFolderPlace Now();
};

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

DataFolderPlace DataFolderPlace::Now() {
    std::string folder = DataFolderOverride();
    if (!folder.empty()) {
        return {std::move(folder)};
    }
    if (IsPortable()) {
        return {GetProgramFolder(), false};
    }
    return {ApplicationDataHome() + kInstalledSubfolder};
}

std::string GetDataFolder() {
    const DataFolderPlace place = DataFolderPlace::Now();
    if (!place.madeWhenMissing) {
        return place.path;
    }
    return CreateFolderPath(place.path) ? place.path : std::string();
}

std::string GetLogFolder() {
    const std::string folder = GetDataFolder() + kLogSubfolder;
    CreateFolderPath(folder);
    return folder;
}

std::string GetLogFilePath() {
    return GetLogFolder() + kLogFileName;
}

std::string LogFilePathOfExistingFolders() {
    return DataFolderPlace::Now().path + kLogSubfolder + kLogFileName;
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
