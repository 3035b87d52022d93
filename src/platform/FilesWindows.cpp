// The few file-system calls the core needs, over Windows' wide calls.
#include "platform/Files.h"

#include <atomic>
#include <climits>
#include <cstdint>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "platform/Utf16Windows.h"

namespace {

struct HandleCloser {
    void operator()(HANDLE handle) const {
        // INVALID_HANDLE_VALUE is not null, so unique_ptr runs this deleter for a failed open too.
        if (handle != INVALID_HANDLE_VALUE) {
            ::CloseHandle(handle);
        }
    }
};
using Handle = std::unique_ptr<void, HandleCloser>;

// Sharing read, write and delete access lets others change, rename or delete the file while it is
// being read here.
Handle OpenForReading(const std::string& path) {
    return Handle(::CreateFileW(WidePath(path).c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

// The second code means that a folder on the way to the file is missing, which counts as a missing
// file too.
bool IsMissingError(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// Empty bytes succeed without any write. On false, part of the bytes may already be in the file,
// and the caller has to deal with them.
bool WriteAll(HANDLE file, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        // WriteFile takes a 32-bit count, so a longer text goes in pieces of at most 1 GiB: 2.5
        // GiB takes writes of 1, 1 and 0.5 GiB when each is accepted whole.
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 30));
        DWORD written = 0;
        // A write that succeeds with zero bytes counts as a failure, or the loop would never end.
        if (!::WriteFile(file, bytes.data() + done, chunk, &written, nullptr) || written == 0) {
            return false;
        }
        done += written;
    }
    return true;
}

// INVALID_FILE_ATTRIBUTES comes back for any failure, not just for a missing file.
DWORD Attributes(const std::string& path) {
    return ::GetFileAttributesW(WidePath(path).c_str());
}

// A new file of a name of its own beside path.
Handle CreateFileBeside(const std::string& path, std::string& created) {
    // Shared by all threads, so two calls at the same moment still get different numbers.
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        // In process 4120 the first name for "a.txt" is "a.txt.tmp4120-0". Being in the same
        // folder, the file can later be moved into place by a rename, without copying.
        created = path + ".tmp" + std::to_string(::GetCurrentProcessId()) + "-" + std::to_string(counter++);
        Handle file(::CreateFileW(WidePath(created).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
        // Only a name already taken is worth another try with the next number. Any other error
        // ends the loop at once, and the invalid handle returned tells the caller.
        if (file.get() != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_FILE_EXISTS) {
            return file;
        }
    }
    return Handle(INVALID_HANDLE_VALUE);
}

bool FileExistsWide(const std::wstring& path) {
    return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// ReplaceFileW keeps the old file's attributes and security; a new file is only moved in place.
// A virus scanner or an indexer may hold the old file for a moment: a few tries, 50 ms apart.
bool MoveIntoPlace(const std::wstring& source, const std::wstring& target, bool replacing) {
    // Only the replacing case loops: a plain move returns its result on the first pass.
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (!replacing) {
            return ::MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
        }
        if (::ReplaceFileW(target.c_str(), source.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                           nullptr)) {
            return true;
        }
        const DWORD error = ::GetLastError();
        if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2) {
            // The old file is set aside already and nothing stands at the path: the new one goes there.
            return ::MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
        }
        // These three errors may pass once another program lets go of the file; any other one is
        // final.
        if (error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED &&
            error != ERROR_UNABLE_TO_REMOVE_REPLACED) {
            return false;
        }
        ::Sleep(50);
    }
    return false;
}

} // namespace

// SIZE_MAX is a limit no file reaches in memory, so reading stops at the end of the file.
ReadResult ReadWholeFile(const std::string& path, std::string& contents) {
    return ReadFileStart(path, SIZE_MAX, contents);
}

// Reads at most size bytes from the start; a shorter file is no error. With size 0 the file is
// still opened, so a missing one is still reported. On a failed read, contents keeps what was read
// before it.
ReadResult ReadFileStart(const std::string& path, std::size_t size, std::string& contents) {
    contents.clear();
    const Handle file = OpenForReading(path);
    if (file.get() == INVALID_HANDLE_VALUE) {
        return IsMissingError(::GetLastError()) ? ReadResult::Missing : ReadResult::Failed;
    }
    char buffer[16384];
    while (contents.size() < size) {
        DWORD read = 0;
        // Asks for no more than is still wanted: with size 20000, full reads take 16384 bytes and
        // then 3616.
        const DWORD wanted = static_cast<DWORD>(std::min(sizeof buffer, size - contents.size()));
        if (!::ReadFile(file.get(), buffer, wanted, &read, nullptr)) {
            return ReadResult::Failed;
        }
        // Success with zero bytes is how ReadFile reports the end of the file.
        if (read == 0) {
            break;
        }
        contents.append(buffer, read);
    }
    return ReadResult::Read;
}

bool ReplaceFileContents(const std::string& path, const std::string& contents) {
    // Looked up once, before anything is written: the answer also chooses later between replacing
    // an old file and moving in a new one.
    const DWORD old = Attributes(path);
    // A file the user made read-only is left as it is, as a write in place would leave it.
    if (old != INVALID_FILE_ATTRIBUTES && (old & FILE_ATTRIBUTE_READONLY) != 0) {
        return false;
    }
    std::string temporary;
    Handle file = CreateFileBeside(path, temporary);
    if (file.get() == INVALID_HANDLE_VALUE) {
        return false;
    }
    const bool written = WriteAll(file.get(), contents);
    // The temporary file was opened without sharing, so it must be closed before it can be moved
    // or deleted.
    file.reset();
    const std::wstring target = WidePath(path);
    const std::wstring source = WidePath(temporary);
    if (!written) {
        ::DeleteFileW(source.c_str());
        return false;
    }
    if (!MoveIntoPlace(source, target, old != INVALID_FILE_ATTRIBUTES)) {
        // Where the old file is gone already, the new contents stay beside its place, not lost.
        if (FileExistsWide(target)) {
            ::DeleteFileW(source.c_str());
        }
        return false;
    }
    return true;
}

AppendResult AppendToFile(const std::string& path, const std::string& bytes) {
    // Append access alone: every write lands at the end, even with another writer at work.
    const std::wstring widePath = WidePath(path);
    const Handle file(::CreateFileW(widePath.c_str(), FILE_APPEND_DATA | SYNCHRONIZE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE) {
        // OPEN_ALWAYS creates a missing file but not a missing folder, so this error gets its own
        // result and the caller can make the folder.
        return ::GetLastError() == ERROR_PATH_NOT_FOUND ? AppendResult::FolderMissing : AppendResult::Failed;
    }
    LARGE_INTEGER before{};
    if (!::GetFileSizeEx(file.get(), &before)) {
        return AppendResult::Failed;
    }
    if (!WriteAll(file.get(), bytes)) {
        // A full disk takes part of the bytes: what went in is taken back, so that the next append
        // does not continue a torn record. Cutting a file needs write access.
        const Handle cutter(::CreateFileW(widePath.c_str(), GENERIC_WRITE,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        FILE_END_OF_FILE_INFO end{};
        end.EndOfFile = before;
        ::SetFileInformationByHandle(cutter.get(), FileEndOfFileInfo, &end, sizeof end);
        return AppendResult::Failed;
    }
    return AppendResult::Appended;
}

// A file that is already gone counts as removed.
bool RemoveFile(const std::string& path) {
    return ::DeleteFileW(WidePath(path).c_str()) != 0 || IsMissingError(::GetLastError());
}

FileHandle OpenRegularFile(const std::string& path) {
    Handle file = OpenForReading(path);
    BY_HANDLE_FILE_INFORMATION info{};
    // Devices (CON, NUL, COM1) and pipes open like files: only a file on a disk is taken.
    if (file.get() == INVALID_HANDLE_VALUE || ::GetFileType(file.get()) != FILE_TYPE_DISK ||
        !::GetFileInformationByHandle(file.get(), &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return nullptr;
    }
    // From here on the descriptor owns the handle, so closing the descriptor closes both.
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(file.get()), _O_RDONLY | _O_BINARY);
    if (fd < 0) {
        return nullptr;
    }
    // Must come only after the descriptor exists: earlier, a failure would leak the handle; left
    // out, the handle would be closed twice.
    file.release();
    FileHandle stream(::_fdopen(fd, "rb"));
    if (!stream) {
        ::_close(fd);
    }
    return stream;
}

// The 64-bit call is needed because long has 32 bits on Windows, which ends at 2 GiB.
bool SeekFile(std::FILE* file, std::int64_t offset, int origin) {
    return ::_fseeki64(file, offset, origin) == 0;
}

std::int64_t FilePosition(std::FILE* file) {
    return ::_ftelli64(file);
}

// True for folders as well as files.
bool FileExists(const std::string& path) {
    return Attributes(path) != INVALID_FILE_ATTRIBUTES;
}

// An existing file at the new name is replaced. Without MOVEFILE_COPY_ALLOWED, a file cannot be
// moved to another volume.
bool RenameFile(const std::string& from, const std::string& to) {
    return ::MoveFileExW(WidePath(from).c_str(), WidePath(to).c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

// Returns bare names without the folder. An empty list can mean an empty folder or one that could
// not be searched.
std::vector<std::string> FolderEntries(const std::string& path) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW entry{};
    const HANDLE search = ::FindFirstFileW(WidePath(path + "/*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) {
        return names;
    }
    do {
        const std::string name = Utf8(entry.cFileName);
        if (name != "." && name != "..") {
            names.push_back(name);
        }
    } while (::FindNextFileW(search, &entry));
    ::FindClose(search);
    return names;
}

bool IsFolder(const std::string& path) {
    const DWORD attributes = Attributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// A folder that already exists gives OtherFailure, so a caller that accepts this has to check with
// IsFolder.
MakeFolderResult MakeOneFolder(const std::string& path) {
    if (::CreateDirectoryW(WidePath(path).c_str(), nullptr)) {
        return MakeFolderResult::Created;
    }
    return ::GetLastError() == ERROR_PATH_NOT_FOUND ? MakeFolderResult::ParentMissing
                                                    : MakeFolderResult::OtherFailure;
}

std::string ExecutablePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) {
            return {};
        }
        // A path that does not fit fills the buffer and returns its full size, so only a smaller
        // length proves the path complete.
        if (length < path.size()) {
            path.resize(length);
            return ProgramPath(path);
        }
        // The buffer doubles from 260 up to 33280, the first size past this limit; if that is too
        // small as well, the result is empty.
        if (path.size() >= 32768) {
            return {};
        }
        path.resize(path.size() * 2);
    }
}
