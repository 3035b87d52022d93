// Lines of a recorded day read back between two times of day.
#include "record/RecordReplay.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "record/EventRecord.h"
#include "record/RecordFiles.h"
#include "support/FakeClock.h"
#include "support/SettingsSandbox.h"
#include "support/TimeZoneScope.h"

namespace {

using namespace std::chrono_literals;

TEST(RecordReplayTest, ReadsTimesOfDay) {
    struct Case {
        const char* text;
        std::optional<int> seconds;
    };
    // Hours and minutes need two digits each and the seconds may be left out: 09:30 is 9 * 3600 +
    // 30 * 60 = 34200. 24:00 is accepted, as 86400, so that a window can end with the day, but one
    // second more is refused. A text that is refused gives no value, which differs from 0 for
    // midnight.
    const Case cases[] = {
        {"00:00", 0},     {"09:30", 34200}, {"09:30:15", 34215}, {"23:59:59", 86399}, {"24:00", 86400},
        {"24:00:01", {}}, {"9:30", {}},     {"09:60", {}},       {"09:30:60", {}},    {"09-30", {}},
        {"09:30:", {}},   {"", {}},         {"+9:30", {}},       {"25:00", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseTimeOfDay(c.text), c.seconds);
    }
}

class RecordReplayFileTest : public ::testing::Test {
protected:
    // Lines at 09:59:59.500, 10:00:00.000, 10:30:00.000 and 11:00:00.000, Paris time, on two
    // connections.
    RecordReplayFileTest() {
        EventRecordOptions options;
        options.folder = m_sandbox.Folder().File("records");
        CEventRecord record(options);
        // The clock is set before each line is added, since the arrival time comes from it.
        m_clock.SetNow(kTen - 1, 500);
        record.AddConnected();
        record.AddLine("a");
        m_clock.SetNow(kTen);
        record.AddLine("b");
        m_clock.SetNow(kTen + 1800);
        // A second connection starts here, so "a" and "b" belong to connection 1 and "c" and "d"
        // to connection 2.
        record.AddConnected();
        record.AddLine("c");
        m_clock.SetNow(kTen + 3600);
        record.AddLine("d");
        // The date can be written out because the zone is fixed to Paris below. The record closes
        // as the constructor ends, before a test reads the file.
        m_path = RecordFilePath(options.folder, "2025-06-14");
    }

    // Each recorded text is a single letter, so the joined string shows both which lines were read
    // and in what order. A failed read fails the test with its reason.
    std::string Texts(const ReplayWindow& window) {
        std::vector<RecordedLine> lines;
        std::string error;
        EXPECT_TRUE(ReadRecordedLines(m_path, window, lines, error)) << error;
        std::string texts;
        for (const RecordedLine& line : lines) {
            texts += line.text;
        }
        return texts;
    }

    // 14 June 2025, 10:00:00 in Paris.
    static constexpr std::int64_t kTen = 1749888000;
    // Declared first, so the zone is in place before the record picks its day file and while
    // windows are read as times of day.
    TimeZoneScope m_zone{"Europe/Paris"};
    SettingsSandbox m_sandbox;
    FakeClock m_clock;
    std::string m_path;
};

TEST_F(RecordReplayFileTest, ReadsTheLinesOfATimeWindowInOrder) {
    std::vector<RecordedLine> lines;
    std::string error;
    // An empty window has no start and no end, and gives the whole day.
    ASSERT_TRUE(ReadRecordedLines(m_path, {}, lines, error));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].arrivalMs, (kTen - 1) * 1000 + 500);
    EXPECT_EQ(lines[0].connection, 1);
    EXPECT_EQ(lines[2].connection, 2);
    EXPECT_EQ(lines[3].arrivalMs, (kTen + 3600) * 1000);

    // 36000 is 10:00:00, the moment "b" arrived: the start of a window belongs to it.
    EXPECT_EQ(Texts({36000, {}}), "bcd") << "from 10:00";
    EXPECT_EQ(Texts({{}, 37800}), "ab") << "to 10:30, which is left out";
    // One second after 10:00 leaves "b" out, and the end at 11:00 leaves out "d", which arrived
    // exactly then.
    EXPECT_EQ(Texts({36001, 39600}), "c");
    EXPECT_EQ(Texts({43200, {}}), "") << "nothing after noon";
}

TEST_F(RecordReplayFileTest, TellsADatabaseFromOtherFiles) {
    EXPECT_TRUE(IsDatabaseFile(m_path));
    const std::string text = m_sandbox.Folder().File("lines.txt");
    // The words that open an SQLite file are in this text, but on its second line: finding them
    // somewhere is not enough.
    WriteFileText(text, "RES:1 a\\b\nSQLite format 3");
    EXPECT_FALSE(IsDatabaseFile(text));
    EXPECT_FALSE(IsDatabaseFile(m_sandbox.Folder().File("missing.db")));

    std::vector<RecordedLine> lines;
    std::string error;
    EXPECT_FALSE(ReadRecordedLines(text, {}, lines, error));
    EXPECT_FALSE(error.empty());
}

} // namespace
