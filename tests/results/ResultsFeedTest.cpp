// The results feed's messages: each list change in order, the state when it changes.
#include "results/ResultsFeed.h"

#include <regex>

#include <gtest/gtest.h>

#include "results/DisplayState.h"
#include "results/ResultsJson.h"
#include "support/FakeClock.h"
#include "support/RecordingDisplayHost.h"
#include "support/ResultRecords.h"
#include "support/SettingsSandbox.h"
#include "support/StateParts.h"

namespace {

// "<seq>:<type>" of a message, and the number and time of its item when it has one.
std::string Summary(const std::string& message) {
    // Anchored at the start, so a message whose version, time, sequence number and type are not in
    // this order shows up as "<not a message>" in the failing comparison.
    static const std::regex opening("^\\{\"version\":1,\"at\":\\d+,\"seq\":(\\d+),\"type\":\"([a-z]+)\"");
    // Matches when NUMBER is the item's first field. An added result then reads "1:added #2 bib 2
    // 00:41:00", where #2 is the list's identifier.
    static const std::regex item(
        "\"item\":\\{\"id\":(\\d+),\"fields\":\\{\"NUMBER\":\"(\\d+)\".*\"TIME\":\"([0-9:]+)\"");
    std::smatch found;
    if (!std::regex_search(message, found, opening)) {
        return "<not a message> " + message.substr(0, 60);
    }
    // Copied out before the next search, which overwrites the matches in found.
    std::string summary = found[1].str() + ":" + found[2].str();
    if (std::regex_search(message, found, item)) {
        summary += " #" + found[1].str() + " bib " + found[2].str() + " " + found[3].str();
    }
    return summary;
}

class ResultsFeedTest : public ::testing::Test {
protected:
    ResultsFeedTest() { state.SetLines(5); }

    // What the transport does once the state has changed.
    void Line(const std::string& line) {
        state.OnResultLine(line);
        feed.CheckState();
    }

    std::vector<std::string> Told() {
        std::vector<std::string> summaries;
        for (const std::string& message : messages) {
            summaries.push_back(Summary(message));
        }
        // Emptied on each call, so a test sees just the messages since it last asked.
        messages.clear();
        return summaries;
    }

    // The order of these members matters: the clock is in place before the state is made, and the
    // feed comes last, so it is destroyed before the messages its callback fills and the state it
    // follows.
    FakeClock clock{1'700'000'000};
    SettingsSandbox sandbox;
    RecordingDisplayHost host;
    StateParts parts;
    CDisplayState state{host, parts};
    std::vector<std::string> messages;
    CResultsFeed feed{[this](const std::string& message) { messages.push_back(message); }};
};

TEST_F(ResultsFeedTest, TellsEachChangeOfTheListInOrderAfterTheSnapshot) {
    // Listed before the feed follows the state, so it produces no message and appears in the
    // snapshot with identifier 1.
    Line(ResultLine(1, "00:40:00"));
    feed.Follow(&state);
    EXPECT_EQ(Summary(feed.Snapshot()), "0:snapshot");
    EXPECT_NE(feed.Snapshot().find("\"results\":[{\"id\":1,"), std::string::npos);

    Line(ResultLine(2, "00:41:00"));
    Line(ResultLine(2, "00:41:00"));
    Line(ResultLine(2, "00:40:58", 1));
    Line("CLR");
    EXPECT_EQ(Told(), (std::vector<std::string>{
                          "1:added #2 bib 2 00:41:00",
                          "2:replaced #2 bib 2 00:40:58",
                          "3:cleared",
                      }))
        << "a duplicate changes nothing";
    // A snapshot carries the number of the last message and uses up none itself: 0 before the
    // first change, 3 after three. The next message continues from there.
    EXPECT_EQ(Summary(feed.Snapshot()), "3:snapshot");
    EXPECT_NE(feed.Snapshot().find("\"results\":[],"), std::string::npos);
}

TEST_F(ResultsFeedTest, TellsTheStateWhenItChangesButNotAsTheClocksRun) {
    feed.Follow(&state);
    state.OnInfoLine("NFO:8 10KM\\00:12:30");
    feed.CheckState();
    EXPECT_EQ(Told(), std::vector<std::string>{"1:state"});
    // Five seconds move the race clock from 00:12:30 to 00:12:35. That alone sends nothing, but
    // the next state message carries the new reading.
    clock.Advance(5000);
    feed.CheckState();
    EXPECT_TRUE(Told().empty());
    state.SetInfoMode(INFO_ALL_RACES);
    feed.CheckState();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("\"mode\":\"all-races\""), std::string::npos);
    EXPECT_NE(messages[0].find("\"clock\":\"00:12:35\""), std::string::npos) << messages[0];
    Told();
    // The time sent equals what the clock shows by now, yet the arrival of a race list still
    // counts as a change.
    state.OnInfoLine("NFO:8 10KM\\00:12:35");
    feed.CheckState();
    EXPECT_EQ(Told(), std::vector<std::string>{"3:state"}) << "each race list the timing software sends";
}

TEST_F(ResultsFeedTest, FollowsOneStateAtATimeAndToldOfAnotherSendsASnapshot) {
    feed.Follow(&state);
    Line(ResultLine(1, "00:40:00"));
    RecordingDisplayHost otherHost;
    CDisplayState other{otherHost, parts};
    // Added before the feed follows this state, so it reaches the reader through the snapshot. It
    // takes identifier 1 there, which is why bib 43 is #2 below.
    other.HandleTagList(MakeResult(42, "00:50:00"), 2);
    feed.Follow(&other);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(Summary(messages[1]), "2:snapshot");
    EXPECT_NE(messages[1].find("\"NUMBER\":\"42\""), std::string::npos);
    Told();
    // The feed has left this state, so its new result must not show up. List changes of the
    // followed one arrive without a call to CheckState, and the numbering runs on across the
    // switch.
    state.OnResultLine(ResultLine(3, "00:41:00"));
    other.HandleTagList(MakeResult(43, "00:51:00"), 2);
    EXPECT_EQ(Told(), std::vector<std::string>{"3:added #2 bib 43 00:51:00"});
    // Ends the following without a farewell message. It also lets go of the local state, which is
    // destroyed before the fixture's feed.
    feed.Follow(nullptr);
    other.HandleTagList(MakeResult(44, "00:52:00"), 2);
    EXPECT_TRUE(Told().empty());
}

} // namespace
