#include "config/Log.h"

#include <csignal>
#include <filesystem>
#include <string>

#include <sys/resource.h>

#include <gtest/gtest.h>

#include "support/FakeClock.h"
#include "support/SettingsSandbox.h"
#include "support/TimeZoneScope.h"

namespace {

// 5 March 2026 07:08:09 UTC.
constexpr std::int64_t kMoment = 1772694489;
constexpr const char* kStamp = "05 March 2026 - 07:08:09";

class LogTest : public ::testing::Test {
protected:
    void SetLogLevel(int level) {
        ProgramSettings().Update([level](SettingsValues& values) { values.logLevel = level; });
    }
    std::string LogText() const { return ReadFileText(m_sandbox.LogPath()); }
    static std::string Line(const std::string& message) {
        return std::string(kStamp) + " : " + message + "\n";
    }

    TimeZoneScope m_zone{"UTC"};
    FakeClock m_clock{kMoment, 250};
    SettingsSandbox m_sandbox;
};

TEST_F(LogTest, WritesOnlyMessagesNotAboveTheLevel) {
    struct LevelCase {
        int logLevel;
        std::string expected;
    };
    const LevelCase cases[] = {
        {0, Line("error 7")},
        {100, Line("error 7") + Line("list 75") + Line("decision 100")},
        {-1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.logLevel);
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
        WriteLogText(0, c.message);
        EXPECT_EQ(LogText(), c.expected);
    }
}

TEST_F(LogTest, FormattedMessagesAreCutAt4095Characters) {
    WriteLog(0, "%s-%s", std::string(3000, 'a').c_str(), std::string(3000, 'b').c_str());
    EXPECT_EQ(LogText(), Line(std::string(3000, 'a') + "-" + std::string(1094, 'b')));
}

TEST_F(LogTest, AppendsToTheLogAndRecreatesADeletedFolder) {
    WriteStartBanner();
    const std::string stars(29, '*');
    EXPECT_EQ(LogText(), Line(stars) + Line("STARTING BREVANE") + Line(stars));

    std::filesystem::remove_all(m_sandbox.Folder().File("logfiles"));
    m_clock.Advance(1000);
    WriteLog(0, "after");
    EXPECT_EQ(LogText(), "05 March 2026 - 07:08:10 : after\n");

    // The data folder itself, with the log folder in it.
    std::filesystem::remove_all(m_sandbox.Folder().Path());
    WriteLog(0, "again");
    EXPECT_EQ(LogText(), "05 March 2026 - 07:08:10 : again\n");
}

// Files of this process may grow to `bytes` and no further, as on a disk that is full from there on:
// a write across the limit stores what fits and reports the rest as failed.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_previous);
        rlimit limited = m_previous;
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_previous{};
    void (*m_previousHandler)(int) = nullptr;
};

TEST_F(LogTest, AMessageTheDiskCannotHoldIsLostWholeAndTheNextStartsItsOwnLine) {
    WriteLog(0, "first");
    const auto size = std::filesystem::file_size(m_sandbox.LogPath());
    {
        const FileSizeLimit full(size + 20);
        WriteLog(0, "a message longer than the room left on the disk");
        EXPECT_EQ(LogText(), Line("first"));
    }
    WriteLog(0, "after");
    EXPECT_EQ(LogText(), Line("first") + Line("after"));
}

} // namespace
