// The log file: which levels are written, how messages look, where they are cut.
#include "config/Log.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "support/LogFixture.h"

namespace {

using LogTest = LogFixture;

// Writes messages through the log functions and compares the whole log file with the expected
// text. The fixture supplies the sandboxed log path, a clock the test moves itself, and Line,
// which builds a stamped line as the log should hold it.
TEST_F(LogTest, WritesOnlyMessagesNotAboveTheLevel) {
    struct LevelCase {
        int logLevel;
        std::string expected;
    };
    // A message is written when its number is not above the level: 100 passes at level 100 and 101
    // does not. Level -1 silences even messages of number 0.
    const LevelCase cases[] = {
        {0, Line("error 7")},
        {100, Line("error 7") + Line("list 75") + Line("decision 100")},
        {-1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.logLevel);
        // The log is appended to, so the previous case's lines have to go first.
        std::filesystem::remove(m_sandbox.LogPath());
        SetLogLevel(c.logLevel);
        WriteLog(0, "error %d", 7);
        WriteLog(75, "list %d", 75);
        WriteLog(100, "decision %s", "100");
        WriteLog(101, "never");
        EXPECT_EQ(LogText(), c.expected);
    }
}

TEST_F(LogTest, LayoutOfSpecialMessages) {
    struct MessageCase {
        const char* name;
        std::string message;
        std::string expected;
    };
    // Expected texts without Line have no time stamp, as for the lone line feed. Control bytes
    // become \x and two hex digits, so a carriage return shows as \x0D, while bytes from 0x80 up
    // pass unchanged.
    const MessageCase cases[] = {
        {"a lone line feed is an empty line", "\n", "\n"},
        {"a message ending in a line feed is followed by an empty line", "crashed\n", Line("crashed\n")},
        {"percent signs in outside text stay as they are", "100% %s %n", Line("100% %s %n")},
        {"a long message is cut at 4095 characters", std::string(5000, 'x'), Line(std::string(4095, 'x'))},
        {"control bytes are written visibly", "10KM\x1B[2K\rFAKE\tend\x7F\x01",
         Line("10KM\\x1B[2K\\x0DFAKE\\x09end\\x7F\\x01")},
        {"a line feed inside is escaped, a final one stays", "a\nb\n", Line("a\\x0Ab\n")},
        {"Windows-1252 letters and backslashes stay", "Caf\xE9 \x80 kq06\\1\\10.0",
         Line("Caf\xE9 \x80 kq06\\1\\10.0")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(m_sandbox.LogPath());
        // WriteLogText takes the text as it is, not as a format, so %s and %n need no arguments.
        WriteLogText(0, c.message);
        EXPECT_EQ(LogText(), c.expected);
    }
}

TEST_F(LogTest, FormattedMessagesAreCutAt4095Characters) {
    WriteLog(0, "%s-%s", std::string(3000, 'a').c_str(), std::string(3000, 'b').c_str());
    // The cut counts the formatted text: 3000 + 1 + 1094 = 4095.
    EXPECT_EQ(LogText(), Line(std::string(3000, 'a') + "-" + std::string(1094, 'b')));
}

TEST_F(LogTest, AppendsToTheLogAndRecreatesADeletedFolder) {
    WriteStartBanner();
    const std::string stars(29, '*');
    EXPECT_EQ(LogText(), Line(stars) + Line("STARTING BREVANE") + Line(stars));

    std::filesystem::remove_all(m_sandbox.Folder().File("logfiles"));
    // Moves the time on, so the stamp below comes from the new time.
    m_clock.Advance(1000);
    WriteLog(0, "after");
    EXPECT_EQ(LogText(), "05 March 2026 - 07:08:10 : after\n");

    // The data folder itself, with the log folder in it.
    std::filesystem::remove_all(m_sandbox.Folder().Path());
    WriteLog(0, "again");
    EXPECT_EQ(LogText(), "05 March 2026 - 07:08:10 : again\n");
}

} // namespace
