// The spectators' query on a real day file filled by the record.
#include "record/RecordQuery.h"

#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "record/EventRecord.h"
#include "record/RecordFiles.h"
#include "record/Sqlite.h"
#include "support/FakeClock.h"
#include "support/RecordRows.h"
#include "support/SettingsSandbox.h"

namespace {

using namespace std::chrono_literals;

// The numbers must run from 1 in table order, since the expected ids are worked out from them.
// MARTIN is also the start of MARTINEZ, so one search can find two people.
struct Competitor {
    int number;
    const char* lastName;
    const char* firstName;
    const char* race;
};

// Windows-1252 names: "M\xFCller" is Mueller with an umlaut, "\xC9lodie" Elodie with an accent.
constexpr Competitor kCompetitors[] = {
    {1, "MARTIN", "Julien", "10KM"},
    {2, "M\xDCLLER", "\xC9lodie", "5KM"},
    {3, "PEETERS", "Lotte", "10KM"},
    {4, "DURAND",
     "L\xE9"
     "a",
     "5KM"},
    {5, "MARTINEZ", "Ana", "Semi"},
};

// The values are derived from the pass and the number so that a row can be recognised: competitor
// 2 in pass 3 has rank 32 and time 00:33:00. The pass has to be a single digit for the time to be
// well formed. Some keywords are left out on purpose, for the test that expects them empty.
TagList Result(const Competitor& c, int pass) {
    TagList tags;
    tags.Append("NUMBER", std::to_string(c.number));
    tags.Append("LASTNAME", c.lastName);
    tags.Append("FIRSTNAME", c.firstName);
    tags.Append("TEAM", "AC \"Rennes\"");
    tags.Append("RACE", c.race);
    tags.Append("CMD", "RES");
    tags.Append("PASS", std::to_string(pass));
    tags.Append("SCLT-GAL", std::to_string(pass * 10 + c.number));
    tags.Append("CAT", "Senior");
    tags.Append("TIME", "00:3" + std::to_string(pass) + ":00");
    return tags;
}

// The ids of the results of an answer, in its order.
std::vector<int> Ids(const std::string& json) {
    std::vector<int> ids;
    // Matches an id only where it is the first key of an object, which is how each result begins.
    const std::regex id("\\{\"id\":([0-9]+)");
    for (auto it = std::sregex_iterator(json.begin(), json.end(), id); it != std::sregex_iterator(); ++it) {
        ids.push_back(std::stoi((*it)[1]));
    }
    return ids;
}

std::string Next(const std::string& json) {
    const size_t at = json.rfind("\"next\":");
    return at == std::string::npos ? "<none>" : json.substr(at + 7, json.find_first_of(",}", at) - at - 7);
}

class RecordQueryTest : public ::testing::Test {
protected:
    RecordQueryTest() {
        // Three passes of each competitor in turn: ids 1 to 15, id = (pass - 1) * 5 + number.
        EventRecordOptions options;
        options.folder = m_sandbox.Folder().File("records");
        // The record is local to the constructor, so it is closed before a test body starts to
        // read the file.
        CEventRecord record(options);
        for (int pass = 1; pass <= 3; ++pass) {
            for (const Competitor& c : kCompetitors) {
                record.OnResultListed(Result(c, pass), 2);
            }
        }
        // The day is worked out from the same instant as the fake clock, so the path follows the
        // local date and not a fixed one.
        m_path = RecordFilePath(options.folder, RecordDay(kNoon));
    }

    std::string Ask(LiveQuery query) {
        // Opens the file at the first question and keeps it open for the next ones, even when
        // another connection changes the file in between.
        if (m_query.Path() != m_path) {
            EXPECT_TRUE(m_query.Open(m_path));
        }
        return m_query.ResultsJson(query).value_or("<no answer>");
    }

    static constexpr std::int64_t kNoon = 1749902400;
    SettingsSandbox m_sandbox;
    FakeClock m_clock{kNoon};
    std::string m_path;
    // Declared last and so destroyed first: the file is closed before the clock and the sandbox
    // go.
    CRecordQuery m_query;
};

// The day file as the earlier version of the program left it: the same tables, no name index.
void MakeEarlierVersion(const std::string& path) {
    CSqliteDb db;
    ASSERT_TRUE(db.Open(path, SqliteOpen::ReadWriteCreate));
    // The version number goes back to 0 with the tables, as the mark of the earlier layout; a
    // later test sees the next write bring it to 2.
    ASSERT_TRUE(db.Execute("DROP TRIGGER result_names_follow_their_result; DROP TABLE result_names;"
                           "DROP TABLE result_names_moved; PRAGMA user_version = 0"));
}

TEST_F(RecordQueryTest, AnswersNewestFirstByRaceBibOrNameAPageAtATime) {
    struct Case {
        const char* name;
        LiveQuery query;
        std::vector<int> ids;
        const char* next;
    };
    // A query is a race, a text, a limit and the id to continue below, 0 meaning from the newest.
    // With a limit of 4 the first page ends at 12, which is the "next" to pass on, and the page
    // below 4 holds 3, 2 and 1 and ends with null. Each word of the text must be found in one of
    // the names: "mart an" finds MARTINEZ Ana, but not MARTIN Julien, who has no "an", nor DURAND,
    // who has no "mart".
    const Case cases[] = {
        {"the newest page", {"", "", 4, 0}, {15, 14, 13, 12}, "12"},
        {"the page after it", {"", "", 4, 12}, {11, 10, 9, 8}, "8"},
        {"the last page", {"", "", 4, 4}, {3, 2, 1}, "null"},
        {"one race", {"5KM", "", 50, 0}, {14, 12, 9, 7, 4, 2}, "null"},
        {"a bib, blanks around it", {"", " 3 ", 50, 0}, {13, 8, 3}, "null"},
        {"a bib in another race finds nothing", {"5KM", "3", 50, 0}, {}, "null"},
        {"part of a name, any case", {"", "martin", 50, 0}, {15, 11, 10, 6, 5, 1}, "null"},
        {"a first name without its accent", {"", "elo", 50, 0}, {12, 7, 2}, "null"},
        {"a name typed with its accent", {"10KM", "M\xFCller", 50, 0}, {}, "null"},
        {"an accent typed in the other race", {"5KM", "M\xFCller", 50, 0}, {12, 7, 2}, "null"},
        {"a name in one race", {"Semi", "martin", 50, 0}, {15, 10, 5}, "null"},
        {"first name then last name", {"", "Elodie  MULLER", 50, 0}, {12, 7, 2}, "null"},
        {"the beginnings of both names", {"", "mart an", 50, 0}, {15, 10, 5}, "null"},
        {"one of the words matches no one", {"", "martin zoe", 50, 0}, {}, "null"},
        {"quotes and wildcards are plain text", {"", "%' OR 1=1 --", 50, 0}, {}, "null"},
        {"no fewer than one result", {"", "", 0, 0}, {15}, "15"},
        {"an unknown race", {"42KM", "", 50, 0}, {}, "null"},
        {"a name's middle", {"", "rtine", 50, 0}, {15, 10, 5}, "null"},
        {"a name's page after the newest", {"", "martin", 2, 11}, {10, 6}, "6"},
        {"a quote in a name's word", {"", "mar\"tin", 50, 0}, {}, "null"},
        {"short words only", {"", "a e", 50, 0}, {15, 14, 11, 10, 9, 6, 5, 4, 1}, "null"},
    };
    // The name index answers as the file of the earlier version, which has none, answers by reading
    // every name.
    for (const bool indexed : {true, false}) {
        SCOPED_TRACE(indexed ? "with the name index" : "a file of the earlier version");
        // The indexed round has to come first, because this drops the index from the file for
        // good. The query is already open by then and has to cope with the change.
        if (!indexed) {
            MakeEarlierVersion(m_path);
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const std::string json = Ask(c.query);
            EXPECT_EQ(Ids(json), c.ids) << json;
            EXPECT_EQ(Next(json), c.next) << json;
            // The list of races stays whole whatever the query filters on, even for an unknown
            // race.
            EXPECT_NE(json.find("\"races\":[\"10KM\",\"5KM\",\"Semi\"]"), std::string::npos) << json;
        }
    }
}

TEST_F(RecordQueryTest, AFileOfTheEarlierVersionGetsTheNameIndexOfItsRowsAtTheNextWrite) {
    MakeEarlierVersion(m_path);
    {
        EventRecordOptions options;
        options.folder = m_sandbox.Folder().File("records");
        CEventRecord record(options);
        // A fourth pass is a new result, so it gets id 16, after the 15 of the fixture.
        record.OnResultListed(Result(kCompetitors[0], 4), 2);
        // Listed again: the row takes the next id, and its names follow it in the index.
        record.OnResultListed(Result(kCompetitors[1], 1), 2);
        // The status is read only once the writing is done; before that it could say nothing about
        // the upgrade.
        ASSERT_TRUE(record.WaitUntilWritten(5s));
        EXPECT_EQ(record.Status().pause, RecordPause::None);
    }
    EXPECT_EQ(QueryRecord(m_path, "PRAGMA user_version"), (RecordRows{{"2"}}));
    // Every row of the day is in the index, the earlier ones and the new one.
    EXPECT_EQ(QueryRecord(m_path, "SELECT count(*) FROM result_names WHERE result_names MATCH 'martin'"),
              (RecordRows{{"7"}}));
    // The repeated result of competitor 2 had id 2 and now has 17. The old id must not be found
    // any more, or the index would still point to a row that has moved.
    EXPECT_EQ(Ids(Ask({"", "ller", 50, 0})), (std::vector<int>{17, 12, 7}));
    // Ids 1, 6 and 11 were written before the index was dropped and 16 after, so both kinds of row
    // are found.
    EXPECT_EQ(Ids(Ask({"", "julien", 50, 0})), (std::vector<int>{16, 11, 6, 1}));
}

TEST_F(RecordQueryTest, AResultCarriesWhatASpectatorReadsAsUtf8Json) {
    // The limit of 1 leaves the newest of three passes, id (3 - 1) * 5 + 2 = 12. Two older ones
    // remain, so "next" is 12 and not null.
    const std::string json = Ask({"5KM", "2", 1, 0});
    // The answer is cut before "first", whose value is not compared; the second check takes up
    // again at "rank". Both compare exact text, so the order of the keys counts as well.
    const std::string start = json.substr(0, json.find(",\"first\":"));
    EXPECT_EQ(start, "{\"version\":1,\"races\":[\"10KM\",\"5KM\",\"Semi\"],\"results\":[{\"id\":12,"
                     "\"race\":\"5KM\",\"number\":2,\"pass\":3,\"status\":2");
    // Keywords the line did not bring are empty.
    EXPECT_NE(json.find(",\"rank\":\"32\",\"lastName\":\"M\xC3\x9CLLER\",\"firstName\":\"\xC3\x89lodie\","
                        "\"nation\":\"\",\"team\":\"AC \\\"Rennes\\\"\",\"category\":\"Senior\","
                        "\"categoryShort\":\"\",\"categoryRank\":\"\",\"sex\":\"\",\"distance\":\"\","
                        "\"time\":\"00:33:00\"}],\"next\":12}"),
              std::string::npos)
        << json;
}

TEST_F(RecordQueryTest, TheDataVersionMovesWithEachWriteOfTheRecord) {
    ASSERT_TRUE(m_query.Open(m_path));
    const std::optional<std::int64_t> before = m_query.DataVersion();
    ASSERT_TRUE(before);
    // Two readings with no write between them must agree, otherwise the difference expected below
    // would prove nothing.
    EXPECT_EQ(m_query.DataVersion(), before);
    {
        EventRecordOptions options;
        options.folder = m_sandbox.Folder().File("records");
        CEventRecord record(options);
        // The record ends with this block, so its write is finished when the version is read again
        // through the query that stayed open.
        record.OnResultListed(Result(kCompetitors[0], 4), 2);
    }
    EXPECT_NE(m_query.DataVersion(), before);
    EXPECT_EQ(m_query.Races(), (std::vector<std::string>{"10KM", "5KM", "Semi"}));
}

TEST_F(RecordQueryTest, AMissingDayFileGivesNoAnswer) {
    CRecordQuery query;
    EXPECT_FALSE(query.Open(m_sandbox.Folder().File("records/Brevane-2000-01-01.db")));
    // No answer at all, where an unknown race in an existing file gives an answer with an empty
    // list: a caller can tell the two apart.
    EXPECT_EQ(query.ResultsJson({}), std::nullopt);
    EXPECT_EQ(query.Races(), std::nullopt);
    EXPECT_EQ(query.DataVersion(), std::nullopt);
}

} // namespace
