// The event record with real database files: what it keeps, in which file, and what it does when
// the database cannot be written.
#include "record/EventRecord.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "record/PackedEntry.h"
#include "record/RecordFiles.h"
#include "record/Sqlite.h"
#include "results/DisplayState.h"
#include "support/FakeClock.h"
#include "support/LogMessages.h"
#include "support/LoopbackServer.h"
#include "support/RecordRows.h"
#include "support/RecordingDisplayHost.h"
#include "support/ResultRecords.h"
#include "support/SettingsSandbox.h"
#include "support/StateParts.h"
#include "support/TimeZoneScope.h"

namespace {

using namespace std::chrono_literals;

// 14 June 2025, 12:00:00 UTC.
constexpr std::int64_t kNoon = 1749902400;
constexpr std::int64_t kNoonMs = kNoon * 1000;
// The local date of kNoon in UTC, the zone the fixture sets. It names the day's database file.
const char* const kToday = "2025-06-14";

// Ordered by seq, because lines can share an arrival time: two of the expected rows below carry
// the same millisecond.
const char* const kLines = "SELECT arrival_ms, connection, line FROM lines ORDER BY seq";

// Each test gets its own settings folder, the UTC zone and a fake clock that stands at noon until
// it is moved. Arrival times and file names can therefore be given exactly.
class EventRecordTest : public ::testing::Test {
protected:
    std::string Folder() const { return m_sandbox.Folder().File("records"); }
    std::string DayFile(const char* day = kToday) const { return RecordFilePath(Folder(), day); }

    // Every call opens a new record on the same folder, so calling it twice plays a restart of the
    // program. The short batch and retry times keep the waits brief, and the default backlog of 64
    // MiB is far more than these tests fill.
    std::unique_ptr<CEventRecord> MakeRecord(std::size_t backlogBytes = 64 * 1024 * 1024) const {
        EventRecordOptions options;
        options.folder = Folder();
        options.batch = 10ms;
        options.retry = 20ms;
        options.backlogBytes = backlogBytes;
        return std::make_unique<CEventRecord>(options);
    }

    // Looks for a part of a message, since some messages go on with a path or a reason that the
    // caller does not spell out.
    bool LogHas(const std::string& text) const {
        for (const std::string& message : LogMessages(m_sandbox.LogPath())) {
            if (message.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    SettingsSandbox m_sandbox;
    TimeZoneScope m_zone{"UTC"};
    FakeClock m_clock{kNoon};
};

TEST_F(EventRecordTest, KeepsEveryLineInOrderWithItsArrivalAndConnection) {
    // The length is given explicitly because the text contains a zero byte, at which a plain
    // literal would end. The nine bytes must come back unchanged.
    const std::string binary("nul\0and \xE9", 9);
    {
        // The inner block destroys the record before the next one opens the same file.
        auto record = MakeRecord();
        record->AddConnected();
        record->AddLine("RES:1 first");
        m_clock.Advance(250);
        record->AddLine("NFO:8 10KM\\00:01:00");
        record->AddConnected();
        m_clock.Advance(1);
        record->AddLine(binary);
        ASSERT_TRUE(record->WaitUntilWritten(5s));
    }
    {
        // The program started again the same day: its connections count on.
        auto record = MakeRecord();
        record->AddConnected();
        // No wait follows here: the destructor has to write what is still queued, or the row would
        // be missing from the query below.
        record->AddLine("after a restart");
    }
    // The clock moves 250 ms and then 1 ms. The second connection is added before the last step,
    // so it is stamped t1 while its first line is stamped t2. The restarted record sees an unmoved
    // clock and also stamps t2.
    const std::string t0 = std::to_string(kNoonMs);
    const std::string t1 = std::to_string(kNoonMs + 250);
    const std::string t2 = std::to_string(kNoonMs + 251);
    EXPECT_EQ(QueryRecord(DayFile(), kLines), (RecordRows{{t0, "1", "RES:1 first"},
                                                          {t1, "1", "NFO:8 10KM\\00:01:00"},
                                                          {t2, "2", binary},
                                                          {t2, "3", "after a restart"}}));
    EXPECT_EQ(QueryRecord(DayFile(), "SELECT number, connected_ms FROM connections ORDER BY number"),
              (RecordRows{{"1", t0}, {"2", t1}, {"3", t2}}));

    // Many lines at once, a new connection among them: still each in its place with its number.
    {
        auto record = MakeRecord();
        for (int i = 0; i < 100; ++i) {
            if (i == 40) {
                record->AddConnected();
            }
            record->AddLine("burst " + std::to_string(i));
        }
    }
    RecordRows burst;
    for (int i = 0; i < 100; ++i) {
        burst.push_back({i < 40 ? "3" : "4", "burst " + std::to_string(i)});
    }
    // The four lines written earlier have seq 1 to 4 and are skipped.
    EXPECT_EQ(QueryRecord(DayFile(), "SELECT connection, line FROM lines WHERE seq > 4 ORDER BY seq"), burst);
}

TEST_F(EventRecordTest, EachLineGoesToTheFileOfItsLocalDate) {
    // Overrides the fixture's UTC zone for this test. Paris is two hours ahead in June, so both
    // lines fall on 14 June in UTC and only the local date tells them apart.
    TimeZoneScope paris("Europe/Paris");
    // 23:59:59.900 in Paris on 14 June 2025.
    m_clock.SetNow(kNoon + 10 * 3600 - 1, 900);
    {
        auto record = MakeRecord();
        record->AddLine("before midnight");
        // From 23:59:59.900 the clock goes on to 00:00:00.100, the first second of 15 June.
        m_clock.Advance(200);
        record->AddLine("after midnight");
    }
    EXPECT_EQ(QueryRecord(DayFile(), "SELECT line FROM lines"), (RecordRows{{"before midnight"}}));
    EXPECT_EQ(QueryRecord(DayFile("2025-06-15"), "SELECT line FROM lines"), (RecordRows{{"after midnight"}}));
}

// The results table follows what the display lists: one row per competitor and pass, holding the
// latest line listed for them.
TEST_F(EventRecordTest, ResultsHoldTheLatestListedLineOfEachCompetitorAndPass) {
    // The lines take the path they take in the program: the display state parses and lists them,
    // and its notifications feed the record. What the display does not list never reaches the
    // results table.
    auto record = MakeRecord();
    RecordingDisplayHost host;
    StateParts parts;
    CDisplayState state(host, parts);
    // The display keeps ten lines, which is why ten further competitors are enough to push out the
    // earlier ones.
    state.SetLines(10);
    const CSubscription listening = state.ObserveListedResults(
        [&record](const TagList& tags, int status) { record->OnResultListed(tags, status); });

    // The names arrive as Latin-1 bytes. The record keeps them as UTF-8 in the tags and, in the
    // names column, in lower case without accents: "muller elodie".
    const std::string accented =
        "RES:1 a\\b\\1\\5.0\\FRA\\5KM\\1\\1\\1\\7\\M\xDCLLER\\\xC9lodie\\F\\SEF\\Senior\\"
        "ASC\\00:20:00\\20\\3";
    for (const std::string& line : {
             ResultLine(42, "00:31:45", 2, 1), ResultLine(42, "00:31:45", 2, 1), // a duplicate: not listed
             ResultLine(42, "00:31:40", 1, 1),                                   // the correction replaces it
             ResultLine(42, "00:45:00", 2, 2),                                   // the next pass
             accented, PodiumLine(0, 42), // a podium line is no result of the day
         }) {
        state.OnResultLine(line);
    }
    // A correction for a line no longer among the display's ten newest is a new line there; the
    // record still has one row for that competitor and pass.
    for (int number = 100; number < 110; ++number) {
        state.OnResultLine(ResultLine(number, "00:50:00", 2, 1));
    }
    // Pass 2 of number 42 had status 2 and time 00:45:00. This line has to replace that row with
    // status 1 and 00:45:10, although the display has already let go of the earlier line.
    state.OnResultLine(ResultLine(42, "00:45:10", 1, 2));
    ASSERT_TRUE(record->WaitUntilWritten(5s));

    const RecordRows rows =
        QueryRecord(DayFile(), "SELECT race, number, pass, status, names, json_extract(tags, '$.TIME'), "
                               "json_extract(tags, '$.FIRSTNAME') FROM results JOIN result_tags USING (id) "
                               "WHERE number < 100 ORDER BY id");
    // In the order of their latest arrival: the last correction moves its row after the others,
    // and its keyword values with it.
    EXPECT_EQ(rows, (RecordRows{{"10KM", "42", "1", "1", "durand lea", "00:31:40", "Lea"},
                                {"5KM", "7", "1", "3", "muller elodie", "00:20:00", "\xC3\x89lodie"},
                                {"10KM", "42", "2", "1", "durand lea", "00:45:10", "Lea"}}));
    // Thirteen is the ten filler competitors plus the three rows above. Equal counts in both
    // tables show that a replaced result took its tags with it.
    EXPECT_EQ(QueryRecord(DayFile(), "SELECT count(*) FROM result_tags"), (RecordRows{{"13"}}))
        << "no keyword values left behind";
    EXPECT_EQ(QueryRecord(DayFile(), "SELECT count(*) FROM results"), (RecordRows{{"13"}}));
}

TEST_F(EventRecordTest, ALockedDatabasePausesRecordingUntilTheLockGoes) {
    auto record = MakeRecord();
    std::atomic<int> statusChanges{0};
    // The listener does nothing but count, so the total of status changes can be checked once
    // recording has resumed.
    record->SetStatusListener([&statusChanges] { ++statusChanges; });
    record->AddLine("before the lock");
    ASSERT_TRUE(record->WaitUntilWritten(5s));

    CSqliteDb other;
    ASSERT_TRUE(other.Open(DayFile(), SqliteOpen::ReadWriteCreate));
    // BEGIN IMMEDIATE takes SQLite's write lock at once, without waiting for a first write, so the
    // record cannot commit until this transaction ends.
    ASSERT_TRUE(other.Execute("BEGIN IMMEDIATE"));
    for (int i = 0; i < 100; ++i) {
        record->AddLine("while locked " + std::to_string(i));
    }
    // AddLine returns without reporting the lock. The pause shows up in the status once a write
    // has been tried, so the test has to poll for it.
    ASSERT_TRUE(WaitUntil([&] { return record->Status().pause == RecordPause::Locked; }, 5s));
    EXPECT_EQ(record->Status().file, DayFile());
    EXPECT_FALSE(record->WaitUntilWritten(100ms)) << "nothing is written while locked";
    EXPECT_TRUE(LogHas("Record paused: the database is locked by another program (" + DayFile()));

    ASSERT_TRUE(other.Execute("COMMIT"));
    ASSERT_TRUE(record->WaitUntilWritten(5s));
    EXPECT_EQ(record->Status().pause, RecordPause::None);
    // The count covers what waited during the pause: the 100 lines, without the one written before
    // the lock.
    EXPECT_TRUE(LogHas("Record resumed: 100 lines and results written"));
    // One change on entering the pause and one on leaving it. Retries that fail in between must
    // not notify again.
    EXPECT_EQ(statusChanges, 2);
    const RecordRows lines = QueryRecord(DayFile(), "SELECT line FROM lines ORDER BY seq");
    ASSERT_EQ(lines.size(), 101u);
    EXPECT_EQ(lines[1][0], "while locked 0");
    EXPECT_EQ(lines[100][0], "while locked 99");
}

// The bytes of a database file made by the statements.
std::string DatabaseBytes(const std::string& path, const char* sql) {
    {
        // The inner block closes the database before the file is read, so the bytes are those of a
        // finished file.
        CSqliteDb db;
        EXPECT_TRUE(db.Open(path, SqliteOpen::ReadWriteCreate));
        EXPECT_TRUE(db.Execute(sql)) << db.Error().message;
    }
    std::string bytes = ReadFileText(path);
    // The same scratch path serves several cases, and each CREATE TABLE needs a file that does not
    // exist yet.
    std::filesystem::remove(path);
    return bytes;
}

TEST_F(EventRecordTest, ADamagedOrForeignFileIsKeptAsideAndTheDayGoesOnInANewOne) {
    struct Case {
        const char* name;
        std::string contents;
        std::string log; // what the log says before the name of the file set aside
    };
    std::string damagedDatabase;
    {
        // A real record whose pages after the header are overwritten.
        auto record = MakeRecord();
        // 500 lines of more than 100 bytes each make the file well over the 8192 bytes required
        // below, so there is a second page to overwrite.
        for (int i = 0; i < 500; ++i) {
            record->AddLine("line " + std::to_string(i) + std::string(100, 'x'));
        }
    }
    damagedDatabase = ReadFileText(DayFile());
    ASSERT_GT(damagedDatabase.size(), 8192u);
    // Replaces bytes 4096 to 8191 and leaves the first 4096 alone. The file still starts with a
    // valid SQLite header, so the damage shows up when its contents are read and not from the
    // first bytes.
    damagedDatabase.replace(4096, 4096, std::string(4096, '\x5A'));
    for (const char* journal : {"-wal", "-shm"}) {
        std::filesystem::remove(DayFile() + journal);
    }
    const std::string scratch = m_sandbox.Folder().File("scratch.db");
    const std::string damaged = "Record: the day's database was damaged; it is kept as ";
    // The cases run from a file that is no database to intact ones with the wrong tables or
    // columns. The last has a table that would fail the column check too, yet the expected message
    // names the schema version, so the version has to be judged first.
    const Case cases[] = {
        {"not a database at all", std::string(8192, '\x7F'), damaged},
        {"a database with a damaged page", damagedDatabase, damaged},
        {"another program's database",
         DatabaseBytes(scratch, "CREATE TABLE results(id INTEGER PRIMARY KEY, runner TEXT)"),
         "Record: the day's database is not the record's (the table lines is missing (version 1)); it is "
         "kept "
         "as "},
        {"the record's tables with a column missing",
         DatabaseBytes(scratch,
                       "CREATE TABLE lines(seq INTEGER PRIMARY KEY, arrival_ms, connection, line);"
                       "CREATE TABLE connections(number INTEGER PRIMARY KEY, connected_ms);"
                       "CREATE TABLE results(id INTEGER PRIMARY KEY, identity, race, number, pass, status);"
                       "CREATE TABLE result_tags(id INTEGER PRIMARY KEY, tags)"),
         "Record: the day's database is not the record's (the table results has the columns "
         "id,identity,race,number,pass,status (version 1)); it is kept as "},
        {"a later version's file", DatabaseBytes(scratch, "CREATE TABLE lines(seq); PRAGMA user_version = 3"),
         "Record: the day's database is not the record's (written by another version of the program (schema "
         "version 3)); it is kept as "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty folder, so the search for a file set aside cannot find
        // one from the case before.
        std::filesystem::remove_all(Folder());
        std::filesystem::create_directories(Folder());
        WriteFileText(DayFile(), c.contents);
        m_clock.Advance(1000); // a name of its own for the file set aside
        {
            auto record = MakeRecord();
            record->AddLine("RES:1 " + std::string(100, 'y'));
            ASSERT_TRUE(record->WaitUntilWritten(5s));
            EXPECT_EQ(record->Status().pause, RecordPause::None);
        }
        std::string aside;
        for (const auto& entry : std::filesystem::directory_iterator(Folder())) {
            // SQLite may leave a write-ahead log beside the file set aside. Its name contains the
            // same marker, so it is skipped to find the database itself.
            if (entry.path().filename().string().find(".damaged-") != std::string::npos &&
                !entry.path().string().ends_with("-wal")) {
                // The generic form uses forward slashes on every platform, matching the path as
                // the log writes it.
                aside = entry.path().generic_string();
            }
        }
        ASSERT_FALSE(aside.empty());
        EXPECT_EQ(ReadFileText(aside), c.contents) << "kept as it was";
        EXPECT_TRUE(LogHas(c.log + aside)) << ReadFileText(m_sandbox.LogPath());
        // The new database holds the one line added after the old file was set aside, and nothing
        // is carried over from that file.
        EXPECT_EQ(QueryRecord(DayFile(), "SELECT count(*) FROM lines"), (RecordRows{{"1"}}));
    }
}

TEST_F(EventRecordTest, AFullBacklogDropsNewLinesAndSaysSo) {
    // Room for five of the lines.
    const std::size_t room = 5 * PackLine(0, "line 0").Footprint();
    auto record = MakeRecord(room);
    record->AddLine("first");
    // Waits until "first" is in the database, so the backlog is empty when the lock is taken and
    // all of its room is left for the loop.
    ASSERT_TRUE(record->WaitUntilWritten(5s));
    CSqliteDb other;
    ASSERT_TRUE(other.Open(DayFile(), SqliteOpen::ReadWriteCreate));
    ASSERT_TRUE(other.Execute("BEGIN IMMEDIATE"));

    for (int i = 0; i < 12; ++i) {
        record->AddLine("line " + std::to_string(i));
    }
    record->AddConnected(); // never dropped: the lines after it depend on its number
    EXPECT_EQ(record->Dropped(), 7);
    // The message is awaited by polling, as it need not be in the log yet when AddLine returns.
    ASSERT_TRUE(WaitUntil(
        [&] {
            return LogHas("Record: falling behind; new lines are not recorded while " + std::to_string(room) +
                          " bytes wait");
        },
        5s));

    ASSERT_TRUE(other.Execute("COMMIT"));
    ASSERT_TRUE(record->WaitUntilWritten(5s));
    ASSERT_TRUE(
        WaitUntil([&] { return LogHas("Record: caught up; 7 lines and results were not recorded"); }, 5s));
    // Six rows: "first" and the five lines that fitted. The dropped lines are not made up for
    // after the lock goes, but the connection is there.
    EXPECT_EQ(QueryRecord(DayFile(), kLines).size(), 6u);
    EXPECT_EQ(QueryRecord(DayFile(), "SELECT number FROM connections"), (RecordRows{{"1"}}));
}

} // namespace
