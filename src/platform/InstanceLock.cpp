// The single-instance lock on Linux: a locked file in the user's runtime folder.
#include "platform/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/UserFolders.h"

bool HoldInstanceLock(const std::string& name) {
    const std::string folder = UserRuntimeFolder();
    if (folder.empty()) {
        return false;
    }
    // Close-on-exec, so a program we start does not inherit the lock.
    const int fd = ::open((folder + "/" + name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    // The descriptor stays open on purpose: closing it would release the lock.
    return true;
}
