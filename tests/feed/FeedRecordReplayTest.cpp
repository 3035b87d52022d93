// brevane-feed serving a day's record as a real process, to a real client on 127.0.0.1.
#include <atomic>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "intake/ConnectionClient.h"
#include "record/EventRecord.h"
#include "record/RecordFiles.h"
#include "support/ChildProcess.h"
#include "support/FakeClock.h"
#include "support/LoopbackServer.h"
#include "support/SettingsSandbox.h"
#include "support/TimeZoneScope.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const std::string kFeed = std::string(BREVANE_BIN_DIR) + "/brevane-feed";

// Finds a port by opening a loopback server that lives just for this call, so the feed can take
// the number over afterwards.
int FreePort() {
    CLoopbackServer probe;
    return probe.Port();
}

class FeedRecordReplayTest : public ::testing::Test {
protected:
    // A morning line at 09:00, then three at 10:00:00.000, 10:00:00.400 and 10:00:01.000 (Paris).
    FeedRecordReplayTest() {
        EventRecordOptions options;
        options.folder = m_sandbox.Folder().File("records");
        // Local to the constructor, so the record object is gone before a test starts a feed on
        // its file.
        CEventRecord record(options);
        record.AddConnected();
        m_clock.SetNow(kTen - 3600);
        record.AddLine("NFO:30 morning");
        for (const auto& [ms, line] :
             std::vector<std::pair<int, std::string>>{{0, "first"}, {400, "second"}, {1000, "third"}}) {
            // Splits the offset into whole seconds and the rest: 400 becomes 0 s and 400 ms, 1000
            // becomes 1 s and 0 ms.
            m_clock.SetNow(kTen + ms / 1000, ms % 1000);
            record.AddLine(line);
        }
        m_path = RecordFilePath(options.folder, "2025-06-14");
    }

    // The `count` lines a client receives from a feed started with these arguments, with when each
    // came. The feed then holds the connection without a word.
    std::vector<std::pair<std::string, Clock::time_point>> Receive(const std::vector<std::string>& arguments,
                                                                   std::size_t count) {
        const int port = FreePort();
        std::vector<std::string> all{"--port", std::to_string(port)};
        all.insert(all.end(), arguments.begin(), arguments.end());
        ChildProcess feed(kFeed, all);
        // Waiting for this line matters: a client that connected before the feed was listening
        // would be turned away.
        EXPECT_EQ(feed.ReadLine(), "brevane-feed listening on 127.0.0.1:" + std::to_string(port));
        std::atomic<bool> cancel{false};
        const SocketHandle client = ConnectOnce("127.0.0.1", port, 2, cancel);
        std::vector<std::pair<std::string, Clock::time_point>> received;
        CLineReader reader(client);
        std::string line;
        // The count is tested first, so that after the last expected line the loop does not block
        // waiting for another.
        while (received.size() < count && reader.ReadLine(line) == ReadStatus::Line) {
            received.emplace_back(line, Clock::now());
        }
        // A connection closed by the other side also becomes readable, so this one wait covers
        // both cases.
        EXPECT_FALSE(WaitReadable(client, 300)) << "the feed said more, or closed";
        CloseSocket(client);
        return received;
    }

    // In UTC this is 08:00; Paris is two hours ahead in June.
    static constexpr std::int64_t kTen = 1749888000; // 14 June 2025, 10:00 in Paris
    // Declared first, so the zone is in force while the other members and the record are made, and
    // until they are gone.
    TimeZoneScope m_zone{"Europe/Paris"};
    SettingsSandbox m_sandbox;
    FakeClock m_clock;
    std::string m_path;
};

TEST_F(FeedRecordReplayTest, ServesTheLinesOfATimeWindowAtTheirRecordedPace) {
    // At twice the speed: 200 ms, then 300 ms between the lines.
    const auto received = Receive({"--replay", m_path, "--from", "10:00", "--speed", "2"}, 3);
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[0].first, "first");
    EXPECT_EQ(received[1].first, "second");
    EXPECT_EQ(received[2].first, "third");
    // The nominal gaps are 200 and 300 ms. The 10 ms of slack allow for a line being noticed late,
    // which shortens the gap measured after it. There is no upper bound, since a busy machine may
    // stretch a gap.
    EXPECT_GE(received[1].second - received[0].second, 190ms);
    EXPECT_GE(received[2].second - received[1].second, 290ms);

    // Without --from the replay begins at the day's first line, the one from 09:00.
    const auto window = Receive({"--replay", m_path, "--to", "10:00:00", "--speed", "1000"}, 1);
    ASSERT_EQ(window.size(), 1u);
    EXPECT_EQ(window[0].first, "NFO:30 morning");
}

TEST_F(FeedRecordReplayTest, LoopServesTheDayAgainOnTheSameConnection) {
    const int port = FreePort();
    ChildProcess feed(kFeed, {"--port", std::to_string(port), "--replay", m_path, "--from", "10:00",
                              "--speed", "10", "--loop"});
    ASSERT_EQ(feed.ReadLine(), "brevane-feed listening on 127.0.0.1:" + std::to_string(port));
    std::atomic<bool> cancel{false};
    const SocketHandle client = ConnectOnce("127.0.0.1", port, 2, cancel);
    CLineReader reader(client);
    std::vector<std::string> received;
    std::string line;
    // Six lines are two rounds of the three from 10:00 on; at ten times the speed the recorded
    // second of a round takes 100 ms.
    while (received.size() < 6 && reader.ReadLine(line) == ReadStatus::Line) {
        received.push_back(line);
    }
    CloseSocket(client);
    // The second round must start at "first" again and not at the morning line, so the time window
    // holds for the repeat as well.
    EXPECT_EQ(received, (std::vector<std::string>{"first", "second", "third", "first", "second", "third"}));
}

TEST_F(FeedRecordReplayTest, RefusesOptionsThatDoNotFitTheFile) {
    const std::string text = m_sandbox.Folder().File("lines.txt");
    WriteFileText(text, "RES:1 a\n");
    // In turn: a time window on a plain text file, which has no recorded times; a fixed rate for a
    // record, which has its own pace; a time that is not written as one; and a file that does not
    // exist.
    const std::vector<std::vector<std::string>> cases = {
        {"--replay", text, "--from", "10:00"},
        {"--replay", m_path, "--rate", "5"},
        {"--replay", m_path, "--from", "10h"},
        {"--replay", m_sandbox.Folder().File("missing.db")},
    };
    for (const auto& arguments : cases) {
        // The last case has no third argument, so its trace is the path alone.
        SCOPED_TRACE(arguments[1] + " " + (arguments.size() > 2 ? arguments[2] : ""));
        std::vector<std::string> all{"--port", "0"};
        all.insert(all.end(), arguments.begin(), arguments.end());
        ChildProcess feed(kFeed, all);
        EXPECT_TRUE(feed.ReadLine(5000).empty()) << "the feed started";
        // Silence alone would not tell a refusal from a feed that hangs or crashes; the exit
        // status does.
        EXPECT_EQ(feed.Wait(), 2);
    }
}

} // namespace
