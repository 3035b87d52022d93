// The settings file's permissions: the user's usual ones for a new file, its own for an old one.
#include <filesystem>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "config/IniStore.h"
#include "support/SettingsSandbox.h"

namespace {

// POSIX permissions of the settings file: the user's umask for a new one, its own for an old one.
TEST(IniStorePermissionsTest, ANewFileGetsTheUsualPermissionsAndAnOldOneKeepsItsOwn) {
    namespace fs = std::filesystem;
    SettingsSandbox m_sandbox;
    const mode_t mask = ::umask(027);
    WriteIniInt("S", "K", 1);
    ::umask(mask);
    EXPECT_EQ(fs::status(m_sandbox.IniPath()).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    fs::permissions(m_sandbox.IniPath(), fs::perms::owner_read | fs::perms::owner_write);
    WriteIniInt("S", "K", 2);
    EXPECT_EQ(fs::status(m_sandbox.IniPath()).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

} // namespace
