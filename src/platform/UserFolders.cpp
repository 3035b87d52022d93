// The user's data, configuration and runtime folders on Linux, after the XDG variables.
#include "platform/UserFolders.h"

#include <cstdlib>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string AbsoluteEnv(const char* name) {
    const char* value = std::getenv(name);
    return (value && value[0] == '/') ? std::string(value) : std::string();
}

std::string HomeFolder() {
    std::string home = AbsoluteEnv("HOME");
    if (home.empty()) {
        if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) {
            home = entry->pw_dir;
        }
    }
    return home;
}

// An XDG base folder: its variable when that holds an absolute path, else its place in the home.
std::string BaseFolder(const char* variable, const char* inHome) {
    std::string folder = AbsoluteEnv(variable);
    if (!folder.empty()) {
        return folder;
    }
    const std::string home = HomeFolder();
    return home.empty() ? std::string() : home + inHome;
}

} // namespace

std::string ApplicationDataHome() {
    return BaseFolder("XDG_DATA_HOME", "/.local/share");
}

std::string UserConfigHome() {
    return BaseFolder("XDG_CONFIG_HOME", "/.config");
}

std::string UserRuntimeFolder() {
    std::string folder = AbsoluteEnv("XDG_RUNTIME_DIR");
    if (!folder.empty()) {
        return folder;
    }
    // Without a runtime folder, a folder of our own in /tmp, usable only when this user owns it
    // and nobody else can write there (another user could otherwise hold our lock).
    folder = "/tmp/brevane-" + std::to_string(::getuid());
    ::mkdir(folder.c_str(), 0700);
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid() ||
        (info.st_mode & 0077) != 0) {
        return {};
    }
    return folder;
}
