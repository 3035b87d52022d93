// Information lines: the race list, one race of it, and the others.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/DisplayStateFixture.h"

namespace {

// Feeds information lines to the display state and checks the race list, the chosen screen, the
// window's calls and the log. A line that starts with NFO:8 replaces the whole list, and a chosen
// race that has gone is only dealt with at the refresh timer. The clock stands still from the
// constructor on, so the time of receipt can be compared exactly.
class InfoLineTest : public DisplayStateFixture {
protected:
    InfoLineTest() { m_clock.SetNow(kStart, 375); }

    std::vector<std::string> RaceNames() const {
        std::vector<std::string> names;
        for (const RaceEntry& race : m_state.RaceInformation().Races()) {
            names.push_back(race.name);
        }
        return names;
    }
};

TEST_F(InfoLineTest, RaceListLines) {
    struct Case {
        const char* name;
        std::string line;
        std::string text;
        std::vector<std::string> races;
    };
    // Names and times alternate, and a name without a time is left out of the races but stays in
    // the text. The text starts after the sixth character whatever that is, so "NFO:80 A" gives "
    // A".
    const Case cases[] = {
        {"two races",
         "NFO:8 10KM\\00:12:30\\5KM\\00:00:00",
         "10KM\\00:12:30\\5KM\\00:00:00",
         {"10KM", "5KM"}},
        {"an odd field is no race", "NFO:8 10KM\\00:12:30\\5KM", "10KM\\00:12:30\\5KM", {"10KM"}},
        {"only five characters compared", "NFO:80 A\\1:00:00", " A\\1:00:00", {" A"}},
        {"nothing after NFO:8", "NFO:8", "", {}},
        {"a blank after NFO:8", "NFO:8 ", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case from another list, so that an empty result shows that the old race was
        // replaced.
        m_state.OnInfoLine("NFO:8 OLD\\0:00:01");
        m_host.Forget();
        m_state.OnInfoLine(c.line);
        EXPECT_EQ(m_state.RaceInformation().Text(), c.text);
        EXPECT_EQ(RaceNames(), c.races);
        // One refill for each line, also when the list becomes empty.
        EXPECT_EQ(m_host.calls, std::vector<std::string>{"RefillInformationChoices"});
    }
    EXPECT_EQ(m_state.RaceInformation().ReceivedAt(), CChrono(1772694489, 375));
}

TEST_F(InfoLineTest, RaceKOfTheList) {
    m_state.OnInfoLine("NFO:8 10KM\\00:12:30\\5KM\\00:00:00");
    ASSERT_EQ(m_state.RaceInformation().RaceCount(), 2);
    EXPECT_EQ(m_state.RaceInformation().Race(1)->name, "5KM");
    EXPECT_EQ(m_state.RaceInformation().Race(1)->time, "00:00:00");
    // Races count from 0, and an index outside the list gives a null pointer that callers have to
    // check for.
    EXPECT_EQ(m_state.RaceInformation().Race(2), nullptr);
    EXPECT_EQ(m_state.RaceInformation().Race(-1), nullptr);
}

// The race screen shows "no race" until the next refresh, then every race; the other drawings of
// the state are told.
TEST_F(InfoLineTest, AChosenRaceThatIsGoneGivesWayToAllRacesAtTheNextRefresh) {
    int told = 0;
    const CSubscription observing = m_state.ObserveChanges([&] { ++told; });
    m_state.OnInfoLine("NFO:8 10KM\\00:12:30\\5KM\\00:00:00");
    // The second race of the list, the one that the shorter list below no longer holds.
    m_state.SetInfoMode(INFO_RACE_BASE + 1);
    m_state.OnRefreshTimer();
    // A refresh leaves the choice alone as long as the race exists.
    EXPECT_EQ(m_state.InfoMode(), INFO_RACE_BASE + 1);
    m_state.OnInfoLine("NFO:8 10KM\\00:12:30");
    EXPECT_EQ(m_state.InfoMode(), INFO_RACE_BASE + 1);
    // Forgets the changes of the lines and the mode above, so that only the fallback is counted.
    told = 0;
    m_state.OnRefreshTimer();
    EXPECT_EQ(m_state.InfoMode(), INFO_ALL_RACES);
    EXPECT_EQ(told, 1);
    m_state.OnRefreshTimer();
    EXPECT_EQ(told, 1) << "told once";
}

TEST_F(InfoLineTest, OtherInformationLinesChangeOnlyTheLog) {
    m_parts.settings.Update([](SettingsValues& values) { values.logLevel = 100; });
    // Gives the list one race, so that the count below shows that the other lines left it alone.
    m_state.OnInfoLine("NFO:8 10KM\\00:12:30");
    m_host.Forget();
    m_state.OnInfoLine("NFO:30 Sprintel-Pro 4.2");
    m_state.OnInfoLine("NFO:12 something");
    // Shorter than the five characters that are compared, so it must be handled without reading
    // past its end.
    m_state.OnInfoLine("NFO");
    EXPECT_TRUE(m_host.calls.empty());
    EXPECT_EQ(m_state.RaceInformation().RaceCount(), 1);
    const std::string log = ReadFileText(m_sandbox.LogPath());
    EXPECT_NE(log.find(" : Sprintel information : NFO:30 Sprintel-Pro 4.2\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("NFO:12"), std::string::npos) << log;
}

} // namespace
