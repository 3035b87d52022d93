// The Information list of the dialog, its refill, and the shortcut's steps.
#include "results/InformationChoices.h"

#include <gtest/gtest.h>

#include "results/InfoModes.h"
#include "support/LanguageScope.h"

namespace {

using Choices = std::vector<CValueChoice>;

// The choices pair a text with the number of its screen. Without race information both "All races"
// and the single races are left out.
TEST(InformationChoicesTest, RacesAreOfferedOnlyWithADisplayWindow) {
    LanguageScope english(Language::English);
    EXPECT_EQ(InformationChoices(nullptr),
              (Choices{{"Date and time", 2}, {"Results", 1}, {"Podium", 3}, {"Timing", 5}}));
    CRaceInformation races;
    races.Set("10 km\\00:12:03\\Relay\\00:00:00", CChrono{});
    // Races are numbered from 100 in the order of the list, so "Relay" at index 1 gets 101.
    EXPECT_EQ(InformationChoices(&races), (Choices{{"Date and time", 2},
                                                   {"Results", 1},
                                                   {"Podium", 3},
                                                   {"All races", 4},
                                                   {"10 km", 100},
                                                   {"Relay", 101}}));
    LanguageScope french(Language::French);
    // The texts are in Latin-1, with one byte for each accented letter.
    EXPECT_EQ(InformationChoices(nullptr),
              (Choices{{"Date et heure", 2}, {"R\xE9sultats", 1}, {"Podium", 3}, {"Chronom\xE8tre", 5}}));
    EXPECT_EQ(InformationChoices(&races)[3].text, "Toutes les courses");
}

TEST(InformationChoicesTest, RefillKeepsThePlaceOrTakesTheLast) {
    // An index within the list stays, 7 of 6 entries becomes the last index 5, and no selection
    // becomes the first entry. An empty list has nothing to select and gives -1.
    EXPECT_EQ(RefilledChoiceIndex(1, 6), 1);
    EXPECT_EQ(RefilledChoiceIndex(7, 6), 5);
    EXPECT_EQ(RefilledChoiceIndex(-1, 6), 0);
    EXPECT_EQ(RefilledChoiceIndex(2, 0), -1);
}

TEST(InformationChoicesTest, CtrlHelpStepsThroughEveryScreenAndBack) {
    std::vector<int> visited{INFO_RESULTS};
    for (int mode = NextInformationMode(INFO_RESULTS, 3); mode != INFO_RESULTS;
         mode = NextInformationMode(mode, 3)) {
        visited.push_back(mode);
        // Ends the test if the steps run in a circle that never comes back to the results.
        ASSERT_LT(visited.size(), 10u);
    }
    // With three races the round ends at 102. Podium (3) and timing (5) are not part of it.
    EXPECT_EQ(visited, (std::vector<int>{1, 2, 4, 100, 101, 102}));

    EXPECT_EQ(NextInformationMode(INFO_ALL_RACES, 0), INFO_RESULTS);
    // The podium stays where it is, while timing leads back to the results.
    EXPECT_EQ(NextInformationMode(INFO_PODIUM, 3), INFO_PODIUM);
    EXPECT_EQ(NextInformationMode(INFO_TIMING, 3), INFO_RESULTS);
    // A race that the last race list no longer holds.
    EXPECT_EQ(NextInformationMode(INFO_RACE_BASE + 5, 3), INFO_RESULTS);
}

} // namespace
