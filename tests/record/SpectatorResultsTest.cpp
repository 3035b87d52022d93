// The spectators' answers from a real day file that the record writes meanwhile.
#include "record/SpectatorResults.h"

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "record/EventRecord.h"
#include "record/RecordFiles.h"
#include "support/FakeClock.h"
#include "support/LanguageScope.h"
#include "support/LogMessages.h"
#include "support/SettingsSandbox.h"

namespace {

// Checks the answers given to spectators' requests against a real record file in the sandbox's
// folder. Each test writes results through the fixture, passes a request to m_results and looks at
// the status, the JSON body and the tag of the answer. Two regex helpers read the body, so that
// the cases compare bibs and error codes, and a few tests compare whole bodies. The fake clock
// sets the day, which is how a test moves on to a day without results. A record has to be closed
// before the request that should see its rows.
TagList Result(int number, const char* lastName, const char* race) {
    TagList tags;
    tags.Append("NUMBER", std::to_string(number));
    tags.Append("LASTNAME", lastName);
    tags.Append("FIRSTNAME", "Ana");
    tags.Append("RACE", race);
    tags.Append("CMD", "RES");
    tags.Append("PASS", "1");
    return tags;
}

// The bibs of an answer's results, in its order.
std::vector<int> Numbers(const std::string& json) {
    std::vector<int> numbers;
    // The key is matched with its quotes and colon, so the "next" field and digits inside names
    // are not taken for bibs.
    const std::regex number("\"number\":([0-9]+)");
    for (auto it = std::sregex_iterator(json.begin(), json.end(), number); it != std::sregex_iterator();
         ++it) {
        numbers.push_back(std::stoi((*it)[1]));
    }
    return numbers;
}

std::string ErrorCode(const std::string& json) {
    std::smatch match;
    // A body without an error field gives an empty string, which is what the cases with status 200
    // expect.
    return std::regex_search(json, match, std::regex("\"error\":\"([a-z-]+)\"")) ? match[1].str() : "";
}

class SpectatorResultsTest : public ::testing::Test {
protected:
    // Written and closed at once, as the record's thread writes a batch.
    void Record(const std::vector<TagList>& results) const {
        EventRecordOptions options;
        options.folder = RecordFolder();
        // Each call opens the same day's record again and adds to it. The object ends with the
        // call, so a request made afterwards finds the rows in the file.
        CEventRecord record(options);
        for (const TagList& tags : results) {
            record.OnResultListed(tags, 2);
        }
    }

    // Counts the messages that contain the part, so a test can tell "logged once" from "logged at
    // each request".
    int LogCount(const std::string& part) const {
        const std::vector<std::string> messages = LogMessages(m_sandbox.LogPath());
        return static_cast<int>(
            std::count_if(messages.begin(), messages.end(), [&](const std::string& message) {
                return message.find(part) != std::string::npos;
            }));
    }

    // Exactly 12:00 UTC: the value leaves 43200 when divided by 86400. Adding 24 * 3600 therefore
    // lands in the middle of the next day.
    static constexpr std::int64_t kNoon = 1749902400;
    // Members are built in this order and destroyed in reverse, so the sandbox and the clock are
    // in place for the whole life of m_results.
    SettingsSandbox m_sandbox;
    FakeClock m_clock{kNoon};
    // Takes the function and not a path, so the file asked for can change with the clock.
    CSpectatorResults m_results{TodaysRecordFile};
};

TEST_F(SpectatorResultsTest, RefusesWhatCannotBeAskedAndBindsEverythingElse) {
    // The name is in Latin-1, where \xDC is a capital U with diaeresis. The search for it below
    // comes in UTF-8 and lower case, so both the encoding and the case have to be bridged.
    Record({Result(1, "MARTIN", "10KM"), Result(2, "O'BRIEN", "10KM"), Result(3, "M\xDCLLER", "5KM")});
    struct Case {
        const char* name;
        SpectatorRequest request;
        int status;
        const char* error;
        std::vector<int> numbers;
    };
    // With two blanks on either side this makes 64 characters and is still accepted, so outer
    // blanks do not count. One letter more is refused.
    const std::string sixty(60, 'a');
    // Shows that the limit counts characters: these 120 bytes pass, while 61 such characters are
    // refused.
    std::string sixtyAccents;
    for (int i = 0; i < 60; ++i) {
        sixtyAccents += "\xC3\xA9"; // one character, two bytes
    }
    // Results come newest first, and "before" 3 continues with 2 and 1. An empty "before" means
    // the first page, while letters, a sign or a number too big for 64 bits give 400.
    const Case cases[] = {
        {"every result", {}, 200, "", {3, 2, 1}},
        {"a race", {"5KM", {}, {}, {}, {}}, 200, "", {3}},
        {"an unknown race", {"42KM", {}, {}, {}, {}}, 404, "unknown-race", {}},
        {"a race with a quote", {"10KM' OR '1'='1", {}, {}, {}, {}}, 404, "unknown-race", {}},
        {"a name with a quote", {{}, "o'brien", {}, {}, {}}, 200, "", {2}},
        {"a name typed in UTF-8", {{}, "m\xC3\xBCller", {}, {}, {}}, 200, "", {3}},
        {"a percent sign is a character", {{}, "%", {}, {}, {}}, 200, "", {}},
        {"a statement in the search", {{}, "\"; DROP TABLE results; --", {}, {}, {}}, 200, "", {}},
        {"60 characters", {{}, "  " + sixty + "  ", {}, {}, {}}, 200, "", {}},
        {"61 characters", {{}, sixty + "a", {}, {}, {}}, 400, "search-too-long", {}},
        {"60 accented characters", {{}, sixtyAccents, {}, {}, {}}, 200, "", {}},
        {"61 accented characters", {{}, sixtyAccents + "\xC3\xA9", {}, {}, {}}, 400, "search-too-long", {}},
        {"the page after a result", {{}, {}, "3", {}, {}}, 200, "", {2, 1}},
        {"an empty before", {{}, {}, "", {}, {}}, 200, "", {3, 2, 1}},
        {"a before in letters", {{}, {}, "abc", {}, {}}, 400, "bad-before", {}},
        {"a negative before", {{}, {}, "-3", {}, {}}, 400, "bad-before", {}},
        {"a before past any id", {{}, {}, "99999999999999999999", {}, {}}, 400, "bad-before", {}},
        {"a limit", {{}, {}, {}, "1", {}}, 200, "", {3}},
        {"a limit of 0", {{}, {}, {}, "0", {}}, 400, "bad-limit", {}},
        {"a limit past 500", {{}, {}, {}, "501", {}}, 400, "bad-limit", {}},
        {"a limit in words", {{}, {}, {}, "ten", {}}, 400, "bad-limit", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One object answers all cases in turn, so the cases after the DROP TABLE text also show
        // that the results are still there.
        const SpectatorAnswer answer = m_results.Answer(c.request);
        EXPECT_EQ(answer.status, c.status) << answer.body;
        EXPECT_EQ(ErrorCode(answer.body), c.error) << answer.body;
        EXPECT_EQ(Numbers(answer.body), c.numbers) << answer.body;
        // Only answers with results can be held.
        EXPECT_EQ(answer.tag.empty(), c.status != 200);
    }

    // An unknown race is answered with the day's races, in the program's language.
    const LanguageScope french(Language::French);
    const SpectatorAnswer unknown = m_results.Answer({"42KM", {}, {}, {}, {}});
    EXPECT_EQ(unknown.body,
              "{\"version\":1,\"error\":\"unknown-race\",\"message\":\"Aucun r\xC3\xA9sultat de la "
              "course \xC2\xAB 42KM \xC2\xBB aujourd'hui.\",\"races\":[\"10KM\",\"5KM\"]}");
}

TEST_F(SpectatorResultsTest, AHeldAnswerStandsUntilTheRecordWritesAndNeverAcrossARestart) {
    Record({Result(1, "MARTIN", "10KM")});
    const SpectatorAnswer first = m_results.Answer({});
    ASSERT_EQ(first.status, 200);
    // An empty tag would make the comparisons below meaningless.
    ASSERT_FALSE(first.tag.empty());

    struct Held {
        std::string header;
        int status;
    };
    // The tag may come alone, in its weak form with W/ or within a list, and * matches whatever is
    // current. A tag that is not ours gets the full answer.
    const Held held[] = {
        {first.tag, 304}, {"W/" + first.tag, 304}, {"\"elsewhere\", " + first.tag, 304},
        {"*", 304},       {"\"elsewhere\"", 200},
    };
    for (const Held& h : held) {
        SCOPED_TRACE(h.header);
        SpectatorRequest request;
        request.held = h.header;
        const SpectatorAnswer answer = m_results.Answer(request);
        EXPECT_EQ(answer.status, h.status);
        // A 304 carries the tag too, but no body.
        EXPECT_EQ(answer.tag, first.tag);
        EXPECT_EQ(answer.body.empty(), h.status == 304);
    }

    Record({Result(2, "PEETERS", "10KM")});
    SpectatorRequest again;
    // Still the tag from before the second result, so it must no longer match.
    again.held = first.tag;
    const SpectatorAnswer written = m_results.Answer(again);
    EXPECT_EQ(written.status, 200);
    EXPECT_NE(written.tag, first.tag);
    EXPECT_EQ(Numbers(written.body), (std::vector<int>{2, 1}));

    // After a restart the same results come under a tag of their own.
    CSpectatorResults restarted(TodaysRecordFile);
    const SpectatorAnswer after = restarted.Answer(again);
    EXPECT_EQ(after.status, 200);
    // Same body but another tag: the tag does not depend on the content alone.
    EXPECT_EQ(after.body, written.body);
    EXPECT_NE(after.tag, written.tag);
}

TEST_F(SpectatorResultsTest, FollowsTheDayFromItsFirstResultToTheNextDay) {
    const SpectatorAnswer none = m_results.Answer({});
    EXPECT_EQ(none.status, 200);
    EXPECT_EQ(none.body, "{\"version\":1,\"races\":[],\"results\":[],\"next\":null}");
    // Without a file no race is known, so naming one gives 404 although the plain request gives
    // 200.
    EXPECT_EQ(m_results.Answer({"10KM", {}, {}, {}, {}}).status, 404);

    // The record's writer has created the file and not yet its tables.
    {
        // No record has run yet in this test, so nothing has made the folder.
        std::filesystem::create_directories(RecordFolder());
        CSqliteDb db;
        ASSERT_TRUE(db.Open(TodaysRecordFile(), SqliteOpen::ReadWriteCreate));
        ASSERT_TRUE(db.Execute("PRAGMA journal_mode = WAL"));
    }
    EXPECT_EQ(m_results.Answer({}).body, none.body);
    // A file without tables counts as a day without results and not as a failure.
    EXPECT_EQ(LogCount("cannot be read"), 0);

    Record({Result(1, "MARTIN", "10KM")});
    SpectatorRequest held;
    // If the tag of the empty day still matched, the page would get 304 and never show the first
    // result.
    held.held = none.tag;
    const SpectatorAnswer first = m_results.Answer(held);
    EXPECT_EQ(first.status, 200);
    EXPECT_EQ(Numbers(first.body), std::vector<int>{1});

    m_clock.SetNow(kNoon + 24 * 3600);
    held.held = first.tag;
    // Yesterday's tag must not match today's empty list, or yesterday's results would stay on the
    // page.
    const SpectatorAnswer nextDay = m_results.Answer(held);
    EXPECT_EQ(nextDay.status, 200);
    EXPECT_EQ(nextDay.body, none.body);
}

TEST_F(SpectatorResultsTest, AnUnreadableFileAnswers503AndTheLogSaysWhyOnce) {
    std::filesystem::create_directories(RecordFolder());
    // The text lacks the header of an SQLite file, so SQLite reports that it is not a database.
    WriteFileText(TodaysRecordFile(), std::string(4096, 'x'));
    for (int i = 0; i < 3; ++i) {
        const SpectatorAnswer answer = m_results.Answer({});
        EXPECT_EQ(answer.status, 503);
        EXPECT_EQ(ErrorCode(answer.body), "unavailable");
        // Without a tag a failure cannot be held and later confirmed by a 304.
        EXPECT_TRUE(answer.tag.empty());
    }
    EXPECT_EQ(LogCount("Live page: the record of the day " + TodaysRecordFile() +
                       " cannot be read: file is not a database"),
              1);

    // The bad file has to go first so that the record can create a proper one under the same name.
    std::filesystem::remove(TodaysRecordFile());
    Record({Result(1, "MARTIN", "10KM")});
    const SpectatorAnswer answer = m_results.Answer({});
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(Numbers(answer.body), std::vector<int>{1});
    // The same object noted the failure, so it also logs the return, once.
    EXPECT_EQ(LogCount("Live page: the record of the day can be read again"), 1);
}

} // namespace
