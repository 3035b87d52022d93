#pragma once

#include <string>

// The few file-system calls the core needs, kept thin so a twin for another system is short.

enum class ReadResult {
    Read,
    Missing,
    Failed,
};

// Reads the whole file as bytes.
ReadResult ReadWholeFile(const std::string& path, std::string& contents);

// Replaces the file with the given bytes through a temporary file beside it and a rename, so a
// crash or a full disk leaves either the old file or the new one, never half of either. The file
// keeps its permissions. Returns false, with the old file untouched, when any step fails.
bool ReplaceFileContents(const std::string& path, const std::string& contents);

enum class AppendResult {
    Appended,
    FolderMissing, // nothing written: a folder of the path does not exist
    Failed,
};

// Appends the bytes in one write to the file, creating it when missing.
AppendResult AppendToFile(const std::string& path, const std::string& bytes);

// Removes a file; true when there is none at that path afterwards (also when there was none).
bool RemoveFile(const std::string& path);

bool FileExists(const std::string& path);
bool IsFolder(const std::string& path);

enum class MakeFolderResult {
    Created,
    ParentMissing,
    OtherFailure,
};

// Creates one folder whose parent must exist.
MakeFolderResult MakeOneFolder(const std::string& path);

// The full path of the running executable, empty when the system cannot tell.
std::string ExecutablePath();
