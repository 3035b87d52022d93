#pragma once

#include <string>

#include "base/Language.h"

// Where the program keeps its files. Paths use "/" and carry no trailing separator.

// The folder of the running executable: its path cut at the last "/" (empty for the root).
std::string GetProgramFolder();

// True when "Brevane.portable" lies beside the executable. Decided at the first call, then fixed
// for the life of the process.
bool IsPortable();

// The folder for the settings file and the log folder: the program folder when portable,
// otherwise $XDG_DATA_HOME (or ~/.local/share) + "/Ostrel/Brevane", created when missing. Empty
// when that folder cannot be created. Computed anew at each call.
std::string GetDataFolder();

// The data folder + "/logfiles"; creates it (and its parents) at each call and returns the path
// whether or not that succeeded.
std::string GetLogFolder();
std::string GetLogFilePath();
// The same path, with no folder made: what the log opens first, since its folders nearly always
// exist.
std::string LogFilePathOfExistingFolders();
std::string GetIniFilePath();

// The help document in the program folder that starts with a language's pages: "/Brevane.pdf"
// for the build's language, "/Brevane-en.pdf" or "/Brevane-fr.pdf" for the other.
std::string HelpFileName(Language language);

// Creates a folder and its missing parents. True when the folder exists afterwards (also when it
// existed before); false for an empty path. A single trailing "/" is ignored.
bool CreateFolderPath(const std::string& path);

// Tests point the data folder somewhere of their own; an empty path restores the usual rule.
void SetDataFolderOverride(const std::string& folder);
