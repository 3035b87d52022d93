// The results feed's documents: the listed results and the state, in UTF-8 JSON.
#include "results/ResultsJson.h"

#include <gtest/gtest.h>

#include "results/DisplayState.h"
#include "support/FakeClock.h"
#include "support/RecordingDisplayHost.h"
#include "support/ResultRecords.h"
#include "support/SettingsSandbox.h"
#include "support/StateParts.h"

namespace {

// Builds display states by hand and compares the JSON documents made from them with exact text, so
// field order, nulls and escaping are all fixed here. A fake clock supplies the time in the
// documents and drives the race clocks, which makes the expected numbers constant. The tests fill
// the state through the same calls that handle incoming lines, then pass it or its list to the
// document functions.
constexpr std::int64_t kStart = 1'700'000'000;

// Keeps the pairs in the order given and keeps repeated keywords, which the first test needs.
std::unique_ptr<TagList> Record(std::initializer_list<std::pair<std::string_view, std::string_view>> pairs) {
    auto tags = std::make_unique<TagList>();
    for (const auto& [keyword, value] : pairs) {
        tags->Append(keyword, value);
    }
    return tags;
}

class ResultsJsonTest : public ::testing::Test {
protected:
    // The 123 milliseconds show that "at" is in milliseconds: 1700000000 * 1000 + 123.
    FakeClock clock{kStart, 123};
    SettingsSandbox sandbox;
    RecordingDisplayHost host;
    StateParts parts;
    CDisplayState state{host, parts};
};

TEST_F(ResultsJsonTest, TheResultsAreEveryListedItemWithItsKeywordsInUtf8) {
    state.AddTagList(nullptr);
    // The name holds the single byte E9, which has to come out as the two UTF-8 bytes C3 A9, and
    // quotes that need escaping. Of the two NUMBER values the first, 7, is kept.
    state.HandleTagList(Record({{"NUMBER", "7"}, {"LASTNAME", "L\xE9o \"Le\" Gall"}, {"NUMBER", "8"}}), 2);
    EXPECT_EQ(ResultsDocument(state.Results(), CChrono::Now()),
              "{\"version\":1,\"at\":1700000000123,\"results\":[{\"id\":1,\"fields\":null},"
              "{\"id\":2,\"fields\":{\"NUMBER\":\"7\",\"LASTNAME\":\"L\xC3\xA9o \\\"Le\\\" Gall\"}}]}")
        << "a blank row has no fields; a repeated keyword keeps the value the display reads";
    state.ClearList();
    EXPECT_EQ(ResultsDocument(state.Results(), CChrono::Now()),
              "{\"version\":1,\"at\":1700000000123,\"results\":[]}");
}

TEST_F(ResultsJsonTest, TheStateTellsTheModeTheRacesWithTheirClocksThePodiumAndTheSpecialList) {
    state.SetLines(3);
    // A line with a bracketed title goes to the special list and not to the results, so the podium
    // entries below still get identifiers 1 and 2.
    state.OnResultLine("[STAYERS]" + ResultPayload(3, "00:30:00", 2));
    state.HandlePodiumLine(Record({{"NUMBER", "4"}, {"CMD", "POD:0"}}), "POD:0");
    state.HandlePodiumLine(Record({{"NUMBER", "9"}, {"CMD", "POD:1"}}), "POD:1");
    state.OnInfoLine("NFO:8 10KM\\00:12:30\\5KM\\00:00:00");
    // 65 seconds on, the running race goes from 00:12:30 to 00:13:35 while "sent" and
    // "racesReceived" stay as they were. The race sent as 00:00:00 is not running and has a null
    // clock.
    clock.Advance(65'000);
    state.SetInfoMode(INFO_RACE_BASE + 1);
    const std::string json = StateDocument(state, CChrono::Now());
    // The marker is 11 characters long, so the compared part ends just after the opening bracket
    // of the entries. The entry itself is checked by its first field and the closing brackets.
    EXPECT_EQ(json.substr(0, json.find("\"entries\":[") + 11),
              "{\"version\":1,\"at\":1700000065123,\"state\":{\"mode\":\"race\",\"race\":1,\"races\":["
              "{\"name\":\"10KM\",\"sent\":\"00:12:30\",\"running\":true,\"clock\":\"00:13:35\"},"
              "{\"name\":\"5KM\",\"sent\":\"00:00:00\",\"running\":false,\"clock\":null}],"
              "\"racesReceived\":1700000000123,\"podium\":["
              "{\"place\":0,\"item\":{\"id\":1,\"fields\":{\"NUMBER\":\"4\",\"CMD\":\"POD:0\"}}},"
              "{\"place\":1,\"item\":{\"id\":2,\"fields\":{\"NUMBER\":\"9\",\"CMD\":\"POD:1\"}}}],"
              "\"special\":{\"title\":\"[STAYERS]\",\"entries\":[");
    EXPECT_EQ(json.substr(json.find("\"entries\":[") + 11, 14), "{\"NUMBER\":\"3\",");
    EXPECT_TRUE(json.ends_with("}]}}}")) << json;

    struct Case {
        int mode;
        const char* told;
    };
    // Race numbers count from 0 at INFO_RACE_BASE; the other modes give a null race.
    const Case cases[] = {
        {INFO_RESULTS, "\"mode\":\"results\",\"race\":null"},
        {INFO_DATE_TIME, "\"mode\":\"date-time\",\"race\":null"},
        {INFO_PODIUM, "\"mode\":\"podium\",\"race\":null"},
        {INFO_ALL_RACES, "\"mode\":\"all-races\",\"race\":null"},
        {INFO_RACE_BASE, "\"mode\":\"race\",\"race\":0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.told);
        state.SetInfoMode(c.mode);
        EXPECT_NE(StateDocument(state, CChrono::Now()).find(c.told), std::string::npos);
    }
}

TEST_F(ResultsJsonTest, WithoutARaceListTheStateSaysSo) {
    EXPECT_EQ(
        StateDocument(state, CChrono::Now()),
        "{\"version\":1,\"at\":1700000000123,\"state\":{\"mode\":\"results\",\"race\":null,\"races\":[],"
        "\"racesReceived\":null,\"podium\":[],\"special\":{\"title\":\"[PODIUM+]\",\"entries\":[]}}}");
}

} // namespace
