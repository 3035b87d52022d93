#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

// The few file-system calls the core needs, kept thin so a twin for another system is short.

enum class ReadResult {
    Read,
    Missing,
    Failed,
};

// Reads the whole file as bytes.
ReadResult ReadWholeFile(const std::string& path, std::string& contents);
// Reads at most the first `size` bytes.
ReadResult ReadFileStart(const std::string& path, std::size_t size, std::string& contents);

// Replaces the file with the given bytes through a temporary file beside it and a rename, so a
// crash or a full disk leaves either the old file or the new one, never half of either. The file
// keeps its permissions. Returns false, with the old file untouched, when any step fails or the file
// is read-only (no write permission for anyone, or none for this process).
bool ReplaceFileContents(const std::string& path, const std::string& contents);

enum class AppendResult {
    Appended,
    FolderMissing, // nothing written: a folder of the path does not exist
    Failed,
};

// Appends the bytes to the file, creating it when missing: all of them or, when a write fails part
// way (a full disk), none.
AppendResult AppendToFile(const std::string& path, const std::string& bytes);

// Removes a file; true when there is none at that path afterwards (also when there was none).
bool RemoveFile(const std::string& path);

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// Opens a regular file for reading in binary mode; null when the path is missing or names anything
// else (a FIFO, a device, a folder). The open itself never waits: opening a FIFO for reading would
// block until some program writes to it.
FileHandle OpenRegularFile(const std::string& path);

// Moves an open file's position (SEEK_SET, SEEK_CUR, SEEK_END) with 64-bit offsets on every system.
bool SeekFile(std::FILE* file, std::int64_t offset, int origin);
// The open file's position; negative when unknown.
std::int64_t FilePosition(std::FILE* file);

bool FileExists(const std::string& path);
// Renames a file within its file system, replacing any file of the new name.
bool RenameFile(const std::string& from, const std::string& to);
// The names of the entries of a folder, without "." and ".."; empty when it cannot be read.
std::vector<std::string> FolderEntries(const std::string& path);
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
