#include "config/Autostart.h"

#include <gtest/gtest.h>

#include "platform/RunAtLogin.h"

namespace {

// The real registry of the test's own wine prefix (or Windows user): the value is removed again.
class AutostartWindowsTest : public ::testing::Test {
protected:
    void TearDown() override { RemoveRunAtLogin("Brevane"); }
};

TEST_F(AutostartWindowsTest, TheRunValueStartsTheProgramQuotedAndGoesWhenTurnedOff) {
    ASSERT_TRUE(DisableAutostart());
    EXPECT_FALSE(IsAutostartOn());

    ASSERT_TRUE(EnableAutostart("C:/Program Files/Brevane été/brevane.exe"));
    EXPECT_TRUE(IsAutostartOn());
    EXPECT_EQ(RunAtLoginCommand("Brevane"), "\"C:\\Program Files\\Brevane été\\brevane.exe\"");

    EXPECT_TRUE(DisableAutostart());
    EXPECT_FALSE(IsAutostartOn());
    EXPECT_FALSE(RunAtLoginCommand("Brevane").has_value());
    // Turning off what is off already is no failure.
    EXPECT_TRUE(DisableAutostart());
}

} // namespace
