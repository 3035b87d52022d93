// The race filters as start-up loads them, and what each decides for a detection.
#include "intake/RaceFilters.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "config/IniStore.h"
#include "config/Log.h"
#include "support/LogMessages.h"
#include "support/SettingsSandbox.h"

namespace {

using Messages = std::vector<std::string>;

// Settings are written to a sandboxed file, loaded into CRaceFilters through the hooks it hands to
// CProgramSettings, and then judged by Accepts and by the lines it logs. Keys have to be written
// before loading, which is why Load does both. A test that checks the log first empties it with
// TakeLog, so that it sees only the lines of the decision in question.
class RaceFiltersTest : public ::testing::Test {
protected:
    RaceFiltersTest() { SetLogLevel(100); }

    // Loads the filters from a settings file holding the given "Filters" keys.
    CRaceFilters& Load(const std::vector<std::pair<std::string, std::string>>& keys) {
        for (const auto& [key, value] : keys) {
            WriteIniString("Filters", key, value);
        }
        m_settings.LoadFilterSettings(m_filters.LoadingHooks());
        return m_filters;
    }
    // Returns the lines logged since the previous call, because the log file is removed after
    // reading.
    Messages TakeLog() {
        Messages messages = LogMessages(m_sandbox.LogPath());
        std::filesystem::remove(m_sandbox.LogPath());
        return messages;
    }

    // Declared first, so it is set up before the settings and filters and outlives them.
    SettingsSandbox m_sandbox;
    CProgramSettings m_settings;
    CRaceFilters m_filters;
};

// The number in the key sets the order, not the order of writing: _4 is written before _2 but
// comes after it. Unused numbers leave no gap, so keys 2, 4 and 9 become positions 0, 1 and 2, and
// key 10 is not read.
TEST_F(RaceFiltersTest, StartUpLoadsTheFiltersInKeyOrder) {
    CRaceFilters& filters = Load({
        {"BDiscardUnfilteredRaces", "1"},
        {"AllRacesFilterString", "20\\30"},
        {"RaceFilterString_4", "Marathon|40"},
        {"RaceFilterString_2", "10KM|20\xA4"
                               "1,2"},
        {"RaceFilterString_9", ""},
        {"RaceFilterString_10", "Ignored|1"},
    });
    EXPECT_TRUE(filters.DiscardsUnfilteredRaces());
    EXPECT_EQ(filters.AllRacesFilter().ToString(), "20\\30");
    ASSERT_EQ(filters.RaceFilterList().size(), 3u);
    EXPECT_EQ(filters.RaceFilterList()[0].RaceName(), "10KM");
    EXPECT_EQ(filters.RaceFilterList()[1].RaceName(), "Marathon");
    // A key with an empty value still takes a place in the list, as an empty filter.
    EXPECT_TRUE(filters.RaceFilterList()[2].IsEmpty());
}

TEST_F(RaceFiltersTest, KeepsAtMostNineRaceFilters) {
    for (int n = 1; n <= 10; ++n) {
        m_filters.AddRaceFilter("Race " + std::to_string(n) + "|1");
    }
    ASSERT_EQ(m_filters.RaceFilterList().size(), CRaceFilters::kMaxRaceFilters);
    // The tenth filter is dropped and does not push out an earlier one.
    EXPECT_EQ(m_filters.RaceFilterList().back().RaceName(), "Race 9");
}

TEST_F(RaceFiltersTest, NoFiltersAcceptsEverythingWithOneLogLine) {
    CRaceFilters& filters = Load({});
    // Discards whatever loading logged, so that the comparison below sees the decision alone.
    TakeLog();
    EXPECT_TRUE(filters.Accepts(" 10KM ", "20", 3));
    EXPECT_EQ(TakeLog(), (Messages{"Filter: Got detection for race [10KM], source [20], pass 3"}));
}

// The filter for all races has the first word: detector 99 fails both it and the 10KM filter, yet
// the last line names the global one. Next come the filters of the detection's race, whose verdict
// holds whatever the switch says. Only a race without a filter, such as Marathon or an empty name,
// is left to the switch.
TEST_F(RaceFiltersTest, RaceFilterDecidesForItsRaceAndTheSwitchForOthers) {
    const struct {
        const char* race;
        const char* detector;
        int pass;
        bool acceptedWithSwitch;
        bool acceptedWithoutSwitch;
        const char* lastLogLine; // with the switch
    } cases[] = {
        {"10km", "20", 3, false, false, "Filter: Discarded by race filter"},
        {"10KM", "20", 1, true, true, "Filter: Accepted by race filter"},
        {"Marathon", "20", 1, false, true, "Filter: Discarded by BDiscardUnfilteredRaces"},
        {"", "20", 1, false, true, "Filter: Discarded by BDiscardUnfilteredRaces"},
        {"10KM", "99", 1, false, false, "Discarded by global filter"},
    };
    for (const bool discard : {true, false}) {
        CRaceFilters& filters = Load({
            {"BDiscardUnfilteredRaces", discard ? "1" : "0"},
            {"AllRacesFilterString", "20"},
            {"RaceFilterString_1", "10KM|20\xA4"
                                   "1,2"},
        });
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.race) + (discard ? " with the switch" : " without the switch"));
            TakeLog();
            EXPECT_EQ(filters.Accepts(c.race, c.detector, c.pass),
                      discard ? c.acceptedWithSwitch : c.acceptedWithoutSwitch);
            if (discard) {
                EXPECT_EQ(TakeLog().back(), c.lastLogLine);
            }
        }
    }
}

// Filters for the same race are combined with "and", unlike the entries inside one filter. The
// first takes any pass of detector 20 and the second only pass 2, so pass 1 is refused.
TEST_F(RaceFiltersTest, EveryMatchingFilterMustAccept) {
    CRaceFilters& filters = Load({
        {"RaceFilterString_1", "10KM|20"},
        {"RaceFilterString_2", "10km|20\xA4"
                               "2"},
    });
    EXPECT_TRUE(filters.Accepts("10KM", "20", 2));
    EXPECT_FALSE(filters.Accepts("10KM", "20", 1));
}

TEST_F(RaceFiltersTest, OnlyTheLettersAToZMatchWithoutCase) {
    // The switch makes a failed name match visible: without it, a race that matches no filter
    // would be accepted as well.
    CRaceFilters& filters = Load({{"BDiscardUnfilteredRaces", "1"}, {"RaceFilterString_1", "Cr\xEAte|20"}});
    EXPECT_TRUE(filters.Accepts("CR\xEATE", "20", 1));
    EXPECT_FALSE(filters.Accepts("CR\xCATE", "20", 1)); // capital E circumflex is another byte
}

TEST_F(RaceFiltersTest, ABarAtTheEndGivesAFilterWithoutRaceName) {
    // "10KM|" is read as entries "10KM" for an unnamed race: it applies to the races of
    // detection lines without race field.
    CRaceFilters& filters = Load({{"RaceFilterString_1", "10KM|"}});
    ASSERT_EQ(filters.RaceFilterList().size(), 1u);
    EXPECT_EQ(filters.RaceFilterList()[0].RaceName(), "");
    EXPECT_TRUE(filters.Accepts("", "10KM", 1));
    EXPECT_FALSE(filters.Accepts("", "20", 1));
    // No filter carries the name 10KM and the switch is not set, so even detector 20 is accepted.
    EXPECT_TRUE(filters.Accepts("10KM", "20", 1));
}

} // namespace
