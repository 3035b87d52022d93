// The lists the display settings dialog offers: screens, delays and saved file names.
#include "config/DisplaySettingsChoices.h"

#include <gtest/gtest.h>

#include "support/LanguageScope.h"

namespace {

using Texts = std::vector<std::string>;

// Checks the functions behind the display settings dialog: the mode entries for a number of
// monitors, the clamping of a mode to the monitors present, the delay choices and the file name
// suffix. Entry texts follow the current language, so the tests that compare texts hold a
// LanguageScope while they call.
TEST(DisplaySettingsChoicesTest, DisplayEntriesAddOneFullScreenPerFurtherMonitor) {
    LanguageScope english(Language::English);
    // No monitor counts as one: the three basic entries are offered either way.
    EXPECT_EQ(DisplayModeEntries(0), (Texts{"Reduced", "Maximum", "Full screen"}));
    EXPECT_EQ(DisplayModeEntries(1), (Texts{"Reduced", "Maximum", "Full screen"}));
    EXPECT_EQ(DisplayModeEntries(3),
              (Texts{"Reduced", "Maximum", "Full screen", "Full screen 2", "Full screen 3"}));
    LanguageScope french(Language::French);
    // The literal is split after \xE9 because the "d" that follows is a hex digit and would be
    // read as part of the escape.
    EXPECT_EQ(DisplayModeEntries(2), (Texts{"R\xE9"
                                            "duit",
                                            "Maximale", "Plein Ecran", "Plein Ecran 2"}));
}

TEST(DisplaySettingsChoicesTest, DisplayModeBeyondTheMonitorsIsReduced) {
    // Modes up to monitors + 1 are kept: 4 with three monitors stays 4. A higher one becomes the
    // monitor count, at least 1: 5 with three gives 3, and 3 with none gives 1.
    const struct {
        int mode;
        int monitors;
        int expected;
    } cases[] = {
        {3, 2, 3}, {3, 1, 1}, {2, 1, 2}, {3, 0, 1}, {0, 1, 0}, {5, 3, 3}, {4, 3, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", monitors " << c.monitors);
        EXPECT_EQ(ClampDisplayMode(c.mode, c.monitors), c.expected);
    }
}

TEST(DisplaySettingsChoicesTest, DelayChoicesRunFromNoneToOneMinute) {
    LanguageScope french(Language::French);
    const std::vector<CValueChoice> choices = DisplayDelayChoices();
    // Thirteen entries fit steps of five seconds from 0 to 60, which puts 15 at index 3.
    ASSERT_EQ(choices.size(), 13u);
    EXPECT_EQ(choices.front(), (CValueChoice{"Aucun", 0}));
    EXPECT_EQ(choices[3], (CValueChoice{"15 sec", 15}));
    EXPECT_EQ(choices.back(), (CValueChoice{"60 sec", 60}));
}

TEST(DisplaySettingsChoicesTest, SavedNamesEndWithMon) {
    const struct {
        const char* path;
        const char* expected;
    } cases[] = {
        {"/tmp/display.txt", "/tmp/display.txt.mon"},
        {"/tmp/show.MON", "/tmp/show.MON"},
        {"/tmp/show.Mon", "/tmp/show.Mon"},
        {"/tmp/show", "/tmp/show.mon"},
        {"mon", "mon.mon"},
        {".mon", ".mon"},
    };
    for (const auto& c : cases) {
        // An ending already there is recognised in any case and kept as typed; another extension
        // is extended, not replaced.
        SCOPED_TRACE(c.path);
        EXPECT_EQ(WithMonSuffix(c.path), c.expected);
    }
}

} // namespace
