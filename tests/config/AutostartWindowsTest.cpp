// The start-at-login value in the registry, and an entry the user turned off in Windows.
#include "config/Autostart.h"

#include <optional>
#include <string>

#include <windows.h>

#include <gtest/gtest.h>

#include "platform/RunAtLogin.h"

namespace {

// What the Startup page writes: 12 bytes, the first 2 for on and 3 for off.
void SetApproved(bool on) {
    const BYTE state[12] = {static_cast<BYTE>(on ? 2 : 3)};
    ::RegSetKeyValueW(HKEY_CURRENT_USER,
                      L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run",
                      L"Brevane", REG_BINARY, state, sizeof state);
}

// The real registry of the test's own wine prefix or Windows user: the value there before the test
// is put back after it.
class AutostartWindowsTest : public ::testing::Test {
protected:
    void TearDown() override {
        if (m_before) {
            SetRunAtLogin("Brevane", *m_before);
        } else {
            RemoveRunAtLogin("Brevane");
        }
    }

    const std::optional<std::string> m_before = RunAtLoginCommand("Brevane");
};

// A folder name outside the ANSI code page (a Greek and a Chinese letter) goes through whole.
TEST_F(AutostartWindowsTest, TheRunValueStartsTheProgramQuotedAndGoesWhenTurnedOff) {
    ASSERT_TRUE(DisableAutostart());
    EXPECT_FALSE(IsAutostartOn());

    ASSERT_TRUE(EnableAutostart("C:/Program Files/Brevane \u03a9\u6771/brevane.exe"));
    EXPECT_TRUE(IsAutostartOn());
    EXPECT_EQ(RunAtLoginCommand("Brevane"), "\"C:\\Program Files\\Brevane \u03a9\u6771\\brevane.exe\"");

    EXPECT_TRUE(DisableAutostart());
    EXPECT_FALSE(IsAutostartOn());
    EXPECT_FALSE(RunAtLoginCommand("Brevane").has_value());
    // Turning off what is off already is no failure.
    EXPECT_TRUE(DisableAutostart());
}

// The Startup page of the Task Manager turns an entry off by a value of its own beside the Run key.
TEST_F(AutostartWindowsTest, AnEntryTheUserTurnedOffIsOffUntilTurnedOnHere) {
    ASSERT_TRUE(EnableAutostart("C:/Brevane/brevane.exe"));
    SetApproved(false);
    EXPECT_FALSE(IsAutostartOn());
    SetApproved(true);
    EXPECT_TRUE(IsAutostartOn());
    SetApproved(false);
    ASSERT_TRUE(EnableAutostart("C:/Brevane/brevane.exe"));
    EXPECT_TRUE(IsAutostartOn());
}

} // namespace
