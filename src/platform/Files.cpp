// The few file-system calls the core needs, over POSIX: whole reads and replacement by rename.
#include "platform/Files.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// A new file of a name of its own beside path, with the permissions the user's umask gives new
// files. The umask is not read by setting it: it is process-wide, and files other threads create
// meanwhile would get the wrong permissions.
int CreateFileBeside(const std::string& path, std::string& created) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        created = path + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        const int fd = ::open(created.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

} // namespace

ReadResult ReadWholeFile(const std::string& path, std::string& contents) {
    return ReadFileStart(path, SIZE_MAX, contents);
}

ReadResult ReadFileStart(const std::string& path, std::size_t size, std::string& contents) {
    contents.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return errno == ENOENT ? ReadResult::Missing : ReadResult::Failed;
    }
    char buffer[16384];
    ReadResult result = ReadResult::Read;
    while (contents.size() < size) {
        const ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, size - contents.size()));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            result = ReadResult::Failed;
            break;
        }
        if (n == 0) {
            break;
        }
        contents.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return result;
}

bool ReplaceFileContents(const std::string& path, const std::string& contents) {
    struct stat old {};
    const bool exists = ::stat(path.c_str(), &old) == 0;
    // The rename would replace a file the user made read-only whenever its folder is writable; such
    // a file is left as it is, as a write in place would leave it.
    if (exists && ((old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(path.c_str(), W_OK) != 0)) {
        return false;
    }
    std::string temporary;
    const int fd = CreateFileBeside(path, temporary);
    if (fd < 0) {
        return false;
    }
    // A file replaced keeps its permissions; a new one has those it was created with.
    bool ok = !exists || ::fchmod(fd, old.st_mode & 07777) == 0;
    ok = ok && WriteAll(fd, contents);
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(temporary.c_str());
    }
    return ok;
}

AppendResult AppendToFile(const std::string& path, const std::string& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        return errno == ENOENT ? AppendResult::FolderMissing : AppendResult::Failed;
    }
    struct stat before {};
    bool ok = ::fstat(fd, &before) == 0;
    if (ok && !WriteAll(fd, bytes)) {
        // A full disk takes part of the bytes: what went in is taken back, so that the next append
        // does not continue a torn record.
        (void)::ftruncate(fd, before.st_size);
        ok = false;
    }
    return (::close(fd) == 0) && ok ? AppendResult::Appended : AppendResult::Failed;
}

bool RemoveFile(const std::string& path) {
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

FileHandle OpenRegularFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return nullptr;
    }
    struct stat info {};
    const int flags = ::fcntl(fd, F_GETFL);
    // Reads of a regular file never block; the flag is dropped all the same, for the stdio layer.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || flags < 0 ||
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return nullptr;
    }
    FileHandle file(::fdopen(fd, "rb"));
    if (!file) {
        ::close(fd);
    }
    return file;
}

bool SeekFile(std::FILE* file, std::int64_t offset, int origin) {
    return ::fseeko(file, static_cast<off_t>(offset), origin) == 0;
}

std::int64_t FilePosition(std::FILE* file) {
    return ::ftello(file);
}

bool FileExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

bool RenameFile(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str()) == 0;
}

std::vector<std::string> FolderEntries(const std::string& path) {
    std::vector<std::string> names;
    DIR* folder = ::opendir(path.c_str());
    if (folder == nullptr) {
        return names;
    }
    while (const dirent* entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") {
            names.push_back(name);
        }
    }
    ::closedir(folder);
    return names;
}

bool IsFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

MakeFolderResult MakeOneFolder(const std::string& path) {
    if (::mkdir(path.c_str(), 0777) == 0) {
        return MakeFolderResult::Created;
    }
    return errno == ENOENT ? MakeFolderResult::ParentMissing : MakeFolderResult::OtherFailure;
}

std::string ExecutablePath() {
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer);
    if (n <= 0 || static_cast<size_t>(n) >= sizeof buffer) {
        return {};
    }
    return std::string(buffer, static_cast<size_t>(n));
}
