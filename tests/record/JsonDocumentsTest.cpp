// Every JSON document and message, from awkward text, against the bytes kept in tests/data/json.
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "record/EventRecord.h"
#include "record/RecordFiles.h"
#include "record/RecordQuery.h"
#include "record/SpectatorResults.h"
#include "results/Announcer.h"
#include "results/AnnouncerJson.h"
#include "results/DisplayState.h"
#include "results/InfoModes.h"
#include "results/ResultsFeed.h"
#include "results/ResultsJson.h"
#include "support/FakeClock.h"
#include "support/LanguageScope.h"
#include "support/RecordingDisplayHost.h"
#include "support/ResultRecords.h"
#include "support/SettingsSandbox.h"
#include "support/StateParts.h"

// The fixture has accents, quotes, control characters, bytes that are not UTF-8 and empty lists:
// a change of writer must not change what readers get.
namespace {

// A fixed instant, because the documents are compared byte for byte: a start taken from the real
// time could change them from run to run.
constexpr std::int64_t kStart = 1'700'000'000;

// Windows-1252 text as the timing software sends it: an accent, the euro, an undefined byte, a
// quote and a backslash, control characters, DEL, and bytes that would be UTF-8 elsewhere.
constexpr const char* kAwkward[] = {
    "L\xE9o \"Le\" Gall\\", "\t\n\x01\x1f\x7f", "\x80\x81\x9D\xFF", "\xC3\xA9t\xE9", "",
};

// Builds a record whose five text fields take the five awkward texts, shifted by the number.
// Number 1 has the control characters as last name, the undefined bytes as first name, the mixed
// accents as team, an empty category and the quoted name under the accented keyword. Five numbers
// in a row put each text in each of those fields.
std::unique_ptr<TagList> AwkwardRecord(int number) {
    auto tags = std::make_unique<TagList>();
    // The podium command has to come before the other tags. The CMD of RES is still added further
    // down, so record 9 carries the keyword twice.
    if (number == 9) {
        tags->Append("CMD", "POD:1");
    }
    tags->Append("NUMBER", std::to_string(number));
    tags->Append("LASTNAME", kAwkward[number % 5]);
    tags->Append("FIRSTNAME", kAwkward[(number + 1) % 5]);
    tags->Append("TEAM", kAwkward[(number + 2) % 5]);
    // Odd numbers run the 10KM and even ones the accented race, so numbers 1 to 6 give three
    // results to each.
    tags->Append("RACE", number % 2 ? "10KM" : "5KM \xE9t\xE9");
    tags->Append("CMD", "RES");
    tags->Append("PASS", "1");
    tags->Append("SCLT-GAL", std::to_string(number));
    tags->Append("CAT", kAwkward[(number + 3) % 5]);
    tags->Append("TIME", "00:3" + std::to_string(number % 10) + ":00");
    // The keyword is split in two literals because F is a hexadecimal digit: written in one piece,
    // the escape would be read as \xC9F, which does not fit in a char.
    tags->Append("R\xC9"
                 "F\"",
                 kAwkward[(number + 4) % 5]);
    // A second NUMBER and a tag with an empty keyword, so the kept bytes also settle how a
    // duplicate and a nameless tag are treated.
    tags->Append("NUMBER", "repeated");
    tags->Append("", "no keyword");
    return tags;
}

std::filesystem::path Expected(const std::string& name) {
    return std::filesystem::path(BREVANE_TEST_DATA) / "json" / (name + ".json");
}

// Reads in binary so that line ends are compared as they are. A file that cannot be opened gives
// an empty string, so a missing kept file shows up as a difference from a document that has text.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The document against its kept bytes; a differing one is left beside the test as NAME.actual.json.
void ExpectKept(const std::string& name, const std::string& document) {
    SCOPED_TRACE(name);
    const std::string kept = ReadFile(Expected(name));
    if (document != kept) {
        std::ofstream(name + ".actual.json", std::ios::binary) << document;
        // A failure that does not stop the test: the documents after this one are still compared,
        // and one run writes out each that differs.
        ADD_FAILURE() << "differs from " << Expected(name) << "; written to " << name << ".actual.json:\n"
                      << document;
    }
}

// Members are built in the order they are declared, so the clock, the settings, the host and the
// parts are there before the state that uses them, and outlive it. A test calls Fill itself, which
// lets it look at the empty state first.
class JsonDocumentsTest : public ::testing::Test {
protected:
    // A blank row, awkward results, a podium block, a special list and a race list with a
    // running clock.
    void Fill() {
        state.SetLines(4);
        // The two blocks are joined by two \xA7 bytes, kept in a literal of their own: the a that
        // follows is a hexadecimal digit and would be taken into the escape.
        state.OnResultLine("[STAYERS]" + ResultPayload(3, "00:30:00", 2) + "\xA7\xA7" +
                           "a\\b\\1\\5.0\\FRA\\5KM \xE9t\xE9\\3\\2\\1\\8\\O\"BRIEN\\\xC9lodie\t\\F");
        auto first = std::make_unique<TagList>(Record({{"NUMBER", "4"}, {"CMD", "POD:0"}}));
        state.HandlePodiumLine(std::move(first), "POD:0");
        state.HandlePodiumLine(AwkwardRecord(9), "POD:1");
        for (int number = 1; number <= 6; ++number) {
            state.HandleTagList(AwkwardRecord(number), 2);
        }
        state.OnInfoLine("NFO:8 10KM \xE9t\xE9\\00:12:30\\5KM\\00:00:00\\Semi \"A\"\\00:01:00");
        // The clock moves after the info line has come in and before a document is made, so
        // changing this order could change the running times.
        clock.Advance(65'000);
        state.SetInfoMode(INFO_RACE_BASE + 1);
    }

    FakeClock clock{kStart, 123};
    SettingsSandbox sandbox;
    RecordingDisplayHost host;
    StateParts parts;
    CDisplayState state{host, parts};
};

TEST_F(JsonDocumentsTest, TheFeedsDocumentsAndMessages) {
    // The empty documents have to be taken before Fill.
    ExpectKept("results-empty", ResultsDocument(state.Results(), CChrono::Now()));
    ExpectKept("state-empty", StateDocument(state, CChrono::Now()));

    std::vector<std::string> messages;
    // The messages are declared before the feed, whose callback holds a reference to them, so they
    // outlive it.
    CResultsFeed feed([&](const std::string& message) { messages.push_back(message); });
    // Following starts before Fill, so that what the feed sends during the filling is part of the
    // stream.
    feed.Follow(&state);
    Fill();
    feed.CheckState();
    ExpectKept("results", ResultsDocument(state.Results(), CChrono::Now()));
    ExpectKept("state", StateDocument(state, CChrono::Now()));
    ExpectKept("snapshot", feed.Snapshot());
    // The list is cleared only after the full documents and the snapshot are taken; the second
    // check then lets the feed report the emptied list at the end of the stream.
    state.ClearList();
    feed.CheckState();
    std::string stream;
    // Joined one to a line, so a single kept file fixes the number, the order and the bytes of the
    // messages.
    for (const std::string& message : messages) {
        stream += message + '\n';
    }
    ExpectKept("stream", stream);
}

TEST_F(JsonDocumentsTest, TheAnnouncersScreen) {
    CAnnouncer announcer;
    // The bib picks the names: bib 7 takes texts 2 and 3, bib 9 the empty text and the quoted one.
    // The gaps are added as given, so each call brings its own separators and can leave them
    // blank.
    const auto line = [](int bib, const char* distance, const char* time, int status, const char* gaps) {
        return std::string("RES:1 a\\b\\1\\") + distance + "\\FRA\\10KM \xE9t\xE9\\2\\1\\2\\" +
               std::to_string(bib) + "\\" + kAwkward[bib % 5] + "\\" + kAwkward[(bib + 1) % 5] +
               "\\F\\SEF\\Senior\\AC \"R\"\\" + time + "\\20\\" + std::to_string(status) + gaps;
    };
    announcer.OnLine(line(7, "10.0", "00:40:00", 3, "\\00:01:10\\00:00:05"), 1000);
    announcer.OnLine(line(8, "5.0", "00:25:00", 2, "\\     \\     "), 2000);
    announcer.OnLine(line(9, "2.5", "00:12:00", 2, "\\\t\\\x01"), 3000);
    // Bib 7 comes again, with empty gaps, and the second argument goes back from 3000 to 500.
    announcer.OnLine(line(7, "0", "00:10:00", 2, "\\\\"), 500);
    // Number parsers such as strtod accept "inf", but JSON has no way to write infinity.
    announcer.OnLine(line(6, "inf", "00:11:00", 2, "\\\\"), 3500);
    ExpectKept("announcer", AnnouncerDocument(announcer, 62000, {12, 20, 7}));
    ExpectKept("announcer-empty", AnnouncerDocument(CAnnouncer{}, 0, {}));
}

TEST_F(JsonDocumentsTest, TheSpectatorsAnswers) {
    // The language is fixed so that any wording in the answers does not depend on the machine.
    LanguageScope english(Language::English);
    {
        // The block ends the record, and so its use of the file, before the query opens it.
        EventRecordOptions options;
        options.folder = RecordFolder();
        CEventRecord record(options);
        for (int number = 1; number <= 6; ++number) {
            record.OnResultListed(*AwkwardRecord(number), 2);
        }
    }
    CRecordQuery query;
    ASSERT_TRUE(query.Open(TodaysRecordFile()));
    // With no answer, the marker text is compared instead, which fails as a difference and does
    // not throw.
    ExpectKept("record-query", query.ResultsJson({}).value_or("<none>"));
    // No recorded name contains "zz", so this is an answer with no results.
    ExpectKept("record-query-none", query.ResultsJson({"10KM", "zz", 50, 0}).value_or("<none>"));

    CSpectatorResults results{TodaysRecordFile};
    const auto body = [&](SpectatorRequest request) { return results.Answer(request).body; };
    // The race is asked for in UTF-8 but was recorded in Windows-1252. Records 2, 4 and 6 are in
    // it, one more than the limit of 2.
    ExpectKept("spectator-race", body({"5KM \xC3\xA9t\xC3\xA9", {}, {}, "2", {}}));
    ExpectKept("spectator-unknown-race", body({"\"42\" \xC3\xA9t\xC3\xA9\t", {}, {}, {}, {}}));
    ExpectKept("spectator-bad-limit", body({{}, {}, {}, "0", {}}));
}

} // namespace
