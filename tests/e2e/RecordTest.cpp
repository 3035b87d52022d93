// The event record kept by the running program: a kill, a replay, old days, and databases it cannot write.
#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <sstream>
#include <thread>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "EndToEndFixture.h"
#include "base/Clock.h"
#include "feed/FeedGenerator.h"
#include "record/EventRecord.h"
#include "record/RecordFiles.h"
#include "record/Sqlite.h"
#include "support/ChildProcess.h"
#include "support/LoopbackServer.h"
#include "support/RecordRows.h"
#include "support/TempFolder.h"

namespace {

using namespace std::chrono_literals;

// The feed program, which the kill test starts as a second child process to serve the recorded day
// back to a fresh display.
const std::string kFeed = std::string(BREVANE_BIN_DIR) + "/brevane-feed";

// The first lines of the generated race meetings of seeds 1, 2, ...: results, corrections,
// repeats, race lists, podiums.
std::vector<std::string> RaceLines(std::size_t count) {
    std::vector<std::string> lines;
    // Seeds count up from 1 until enough lines are gathered. The last race is usually cut short by
    // the check inside, so the result holds exactly the count asked for, which lets callers index
    // it without a bound check.
    for (std::uint32_t seed = 1; lines.size() < count; ++seed) {
        for (FeedLine& line : GenerateLiveRace(seed)) {
            if (lines.size() < count) {
                lines.push_back(std::move(line.text));
            }
        }
    }
    return lines;
}

// What the display decided, in order: the log's messages without the connection, the record, the
// start-up and the one-second timer's list check, which depends on when it ticks.
std::vector<std::string> Decisions(const std::string& log) {
    // These are prefixes, matched at the start of a message: one that merely holds "Record"
    // further on is still a decision.
    static const char* const kOthers[] = {
        "Tray: ", "Record", "Filters: ", "*****", "STARTING BREVANE", "List was not set"};
    std::vector<std::string> decisions;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) {
        // The message follows the first " : ", so "01 January 2026 - 00:00:00 : Handling new
        // result" gives "Handling new result". The colons inside the time have no spaces round
        // them and do not match. Dropping the time is what lets two runs be compared.
        const std::string message = line.substr(std::min(line.size(), line.find(" : ") + 3));
        if (std::none_of(std::begin(kOthers), std::end(kOthers),
                         [&](const char* other) { return message.starts_with(other); })) {
            decisions.push_back(message);
        }
    }
    return decisions;
}

// Milliseconds on the wall clock, the scale of the record's arrival_ms column: 12 seconds and 345
// milliseconds give 12345.
std::int64_t WallMs() {
    const WallTime now = WallClockNow();
    return now.seconds * 1000 + now.milliseconds;
}

// Adds the record's paths to the end-to-end fixture. DayFile() works out the day from the clock at
// each call, so it names the database of the moment it is called, whether or not the file exists.
class RecordEndToEndTest : public EndToEndTest {
protected:
    std::string RecordsFolder() const { return DataFolder() + "/records"; }
    std::string DayFile() const { return RecordFilePath(RecordsFolder(), RecordDay(WallClockNow().seconds)); }
};

// The first half kills the display and compares its database with what was sent; the second feeds
// a copy of that database to a new display and compares the decisions in the two logs.
TEST_F(RecordEndToEndTest, AKilledProgramKeepsEveryLineAndItsReplayDecidesTheSame) {
    constexpr std::size_t kLines = 10000;
    const std::vector<std::string> lines = RaceLines(kLines);
    std::vector<std::string> original;
    std::string recordCopy;
    {
        CLoopbackServer server;
        WriteSettings(ConnectionSection(server.Port()) + "[Settings]\nLogLevel=100\n");
        auto brevane = Start();
        ASSERT_TRUE(server.Accept(kPatience));
        ASSERT_TRUE(WaitForLogInOrder({"Tray: " + ConnectedTip(server.Port())}));

        // 5,000 lines a second for two seconds, then one more second before the kill.
        const std::int64_t sendStart = WallMs();
        // 200 chunks of 50 lines, 10 ms apart, make the two seconds. The inner loop has no bound
        // check of its own, so kLines has to stay a multiple of 50.
        for (std::size_t i = 0; i < kLines; i += 50) {
            std::string chunk;
            for (std::size_t j = i; j < i + 50; ++j) {
                chunk += lines[j] + "\n";
            }
            ASSERT_TRUE(server.Send(chunk));
            std::this_thread::sleep_for(10ms);
        }
        const std::int64_t sendEnd = WallMs();
        std::this_thread::sleep_for(1s);
        ::kill(brevane->Pid(), SIGKILL);
        // A child ended by a signal reports the negated signal number. Waiting here also means the
        // process is gone before its database is opened.
        ASSERT_EQ(brevane->WaitExit(kPatience), -SIGKILL);

        EXPECT_EQ(QueryRecord(DayFile(), "PRAGMA integrity_check"), (RecordRows{{"ok"}})) << "the file opens";
        const RecordRows rows =
            QueryRecord(DayFile(), "SELECT arrival_ms, connection, line FROM lines ORDER BY seq");
        // The loop below indexes rows by line number, so a wrong count has to end the test here.
        ASSERT_EQ(rows.size(), kLines) << "every line up to the last second";
        // Each arrival becomes the lower bound of the next, starting from the moment before the
        // first send: times may repeat but not go back.
        std::int64_t previous = sendStart;
        for (std::size_t i = 0; i < kLines; ++i) {
            ASSERT_EQ(rows[i][2], lines[i]) << "line " << i;
            const std::int64_t arrival = std::stoll(rows[i][0]);
            ASSERT_GE(arrival, previous) << "line " << i;
            ASSERT_LE(arrival, sendEnd + 1000) << "line " << i;
            EXPECT_EQ(rows[i][1], "1");
            previous = arrival;
        }
        // The first and last chunks are sent about 2000 ms apart. Stamping all lines in one late
        // batch would bring the difference near zero and fail here.
        EXPECT_GE(std::stoll(rows.back()[0]) - std::stoll(rows.front()[0]), 1500) << "the pace is kept";
        original = Decisions(Log());
        // Guards the comparison at the end, which two nearly empty lists would also pass.
        ASSERT_GT(original.size(), kLines / 2);
        recordCopy = m_home.File("record.db");
        std::filesystem::copy_file(DayFile(), recordCopy);
        // After a kill, committed rows may still be in SQLite's write-ahead log. SQLite looks for
        // that file under the database's name plus "-wal", so the copy has to be named to match.
        std::filesystem::copy_file(DayFile() + "-wal", recordCopy + "-wal");
        std::filesystem::remove_all(DataFolder());
    }

    // A fresh program fed by the replay of that record decides the same, line for line, over one
    // connection: the feed serves the day once and then holds the connection.
    const int port = CLoopbackServer().Port();
    // The temporary server that supplied the port number was destroyed at the end of its
    // statement, so the feed can listen on that port.
    auto feed = Start(kFeed, {"--port", std::to_string(port), "--replay", recordCopy});
    WriteSettings(ConnectionSection(port) + "[Settings]\nLogLevel=100\n");
    auto brevane = Start();
    // Waiting for at least the original count lets the equality check below also catch surplus
    // decisions already logged.
    ASSERT_TRUE(WaitUntil([&] { return Decisions(Log()).size() >= original.size(); }, 2 * kPatience));
    EXPECT_EQ(Decisions(Log()), original);
    const std::string log = Log();
    const std::string connected = "Tray: " + ConnectedTip(port);
    // The first and the last match are at the same place when the text occurs once.
    EXPECT_EQ(log.find(connected), log.rfind(connected)) << "the program connected more than once";
}

TEST_F(RecordEndToEndTest, StartUpWritesTheRecordKeysAndRemovesOldDays) {
    std::filesystem::create_directories(RecordsFolder());
    // The file is created now, so its modification time is today's: the date in its name is what
    // makes it old.
    const std::string old = RecordsFolder() + "/Brevane-2000-01-01.db";
    WriteFileText(old, "");
    CLoopbackServer server;
    WriteSettings(ConnectionSection(server.Port()) + "[Settings]\nLogLevel=100\n[Record]\nEnabled=no\n");
    auto brevane = Start();
    ASSERT_TRUE(server.Accept(kPatience));
    ASSERT_TRUE(server.Send(kResult + "\n"));
    // Seeing the result handled first matters: without it, the missing day file below could just
    // mean that the line had not arrived yet.
    ASSERT_TRUE(WaitForLogInOrder({"Record: off (Record/Enabled is 0)", "Handling new result"}));

    EXPECT_FALSE(std::filesystem::exists(old));
    EXPECT_FALSE(std::filesystem::exists(DayFile())) << "nothing recorded";
    const std::string ini = ReadFileText(IniPath());
    // The "no" given above comes back as 0, and KeepDays, which was not given, is added with 30.
    EXPECT_NE(ini.find("[Record]\nEnabled=0\nKeepDays=30\n"), std::string::npos) << ini;
    EXPECT_TRUE(ExitThroughTrayMenu(*brevane));
}

// A database the program cannot write never stops the display: recording pauses, the log and the
// tray say why, and recording resumes once the obstacle is gone.
TEST_F(RecordEndToEndTest, BadDatabasesPauseTheRecordButNeverTheDisplay) {
    // One row of the table below. set runs before the program starts and remove while it runs;
    // program and arguments allow the display to be launched through a tool that restricts it.
    struct Obstacle {
        const char* name;
        const char* logged;   // what the log says
        const char* trayNote; // what the tooltip adds, "" when recording does not pause
        std::function<void()> set;
        std::function<void(ChildProcess& brevane)> remove;
        std::string program;
        std::vector<std::string> arguments;
        ChildProcess::Environment environment;
    };
    // The soft limit only, which the test may lift again without privileges.
    const std::string fsize = "--fsize=" + std::to_string(3 * 1024 * 1024) + ":unlimited";
    // Declared outside the table because one lambda opens it and another closes it, and the lock
    // has to last between the two.
    CSqliteDb locker;
    // Leaves a valid database for today with one line in it. The record object ends with the
    // lambda, before an obstacle is put on the file.
    auto makeDayFile = [this] {
        EventRecordOptions options;
        options.folder = RecordsFolder();
        CEventRecord record(options);
        record.AddLine("earlier");
    };
    const bool root = ::geteuid() == 0;
    Obstacle obstacles[] = {
        {"a damaged file",
         "Record: the day's database was damaged; it is kept as",
         "",
         [this] {
             std::filesystem::create_directories(RecordsFolder());
             // 8192 bytes of one value lack the header that an SQLite database starts with.
             WriteFileText(DayFile(), std::string(8192, '\x7F'));
         },
         [](ChildProcess&) {},
         kProgram,
         {},
         {}},
        {"a database locked by another program",
         "Record paused: the database is locked by another program",
         "Enregistrement en pause : base verrouill\xE9"
         "e",
         [&] {
             makeDayFile();
             ASSERT_TRUE(locker.Open(DayFile(), SqliteOpen::ReadWriteCreate));
             // The open transaction keeps other writers out until remove commits it.
             ASSERT_TRUE(locker.Execute("BEGIN EXCLUSIVE"));
         },
         [&](ChildProcess&) {
             ASSERT_TRUE(locker.Execute("COMMIT"));
             locker.Close();
         },
         kProgram,
         {},
         {}},
        {"a full disk",
         "Record paused: the disk is full",
         "Enregistrement en pause : disque plein",
         [] {},
         [](ChildProcess& brevane) {
             // prlimit replaces itself with the program it launches, so this process ID is the
             // display's own. The hard limit was left unlimited, so naming it again raises
             // nothing.
             const rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
             ASSERT_EQ(::prlimit(brevane.Pid(), RLIMIT_FSIZE, &unlimited, nullptr), 0)
                 << std::strerror(errno);
         },
         "/usr/bin/prlimit",
         {fsize, kProgram},
         {}},
        {"a read-only folder", "Record paused: the database or its folder is read-only",
         "Enregistrement en pause : base en lecture seule",
         [&] {
             makeDayFile();
             if (root) {
                 // Permissions bind the unprivileged user only: the program runs as nobody.
                 std::filesystem::create_directories(DataFolder() + "/logfiles");
                 // The settings are written before set runs, so this hands them over too. The IDs
                 // match those given to setpriv below.
                 CommandOutput("chown -R 65534:65534 " + m_home.Path());
             }
             ::chmod(DayFile().c_str(), 0444);
             ::chmod(RecordsFolder().c_str(), 0555);
         },
         [this](ChildProcess&) {
             ::chmod(RecordsFolder().c_str(), 0755);
             ::chmod(DayFile().c_str(), 0644);
         },
         root ? "/usr/bin/setpriv" : kProgram,
         root ? std::vector<std::string>{"--reuid=65534", "--regid=65534", "--clear-groups", kProgram}
              : std::vector<std::string>{},
         // Without the display's authority file: the window is drawn off screen.
         root ? ChildProcess::Environment{{"QT_QPA_PLATFORM", "offscreen"}} : ChildProcess::Environment{}},
    };
    for (Obstacle& obstacle : obstacles) {
        SCOPED_TRACE(obstacle.name);
        // Clears the previous round's log and databases, so that their messages cannot satisfy
        // this round's waits.
        std::filesystem::remove_all(DataFolder());
        CLoopbackServer server;
        WriteSettings(ConnectionSection(server.Port()) + "[Settings]\nLogLevel=100\n");
        obstacle.set();
        auto brevane = Start(obstacle.program, obstacle.arguments, "C.UTF-8", obstacle.environment);
        ASSERT_TRUE(server.Accept(kPatience));

        // Enough results to fill the limited disk; then more, which the display still takes.
        const std::vector<std::string> lines = RaceLines(6000);
        std::size_t sent = 0;
        std::string chunk;
        for (; sent < lines.size(); ++sent) {
            chunk += lines[sent] + "\n";
        }
        ASSERT_TRUE(server.Send(chunk));
        ASSERT_TRUE(WaitForLogInOrder({obstacle.logged}))
            << Log().substr(Log().size() - std::min<std::size_t>(Log().size(), 3000));
        // The damaged file has no note: it is set aside without a pause, so there is no resumption
        // to wait for either.
        if (*obstacle.trayNote != '\0') {
            EXPECT_TRUE(WaitForLogInOrder({std::string("Tray: ") + obstacle.trayNote}));
        }
        // The searches below start here, so they match only what is logged after the obstacle was
        // reported.
        const std::size_t afterPause = Log().size();
        ASSERT_TRUE(server.Send(kResult + "\n"));
        EXPECT_TRUE(WaitForLogInOrder({"Handling new result"}, afterPause)) << "the display goes on";

        obstacle.remove(*brevane);
        if (*obstacle.trayNote != '\0') {
            EXPECT_TRUE(WaitForLogInOrder({"Record resumed: "}, afterPause));
        }
        ::kill(brevane->Pid(), SIGKILL);
        // The process has to be gone before the next round deletes its data folder.
        brevane->WaitExit(kPatience);
    }
}

} // namespace
