#include "base/Language.h"

#include <gtest/gtest.h>

#include "support/LanguageScope.h"

namespace {

TEST(LanguageTest, PairGivesTheCurrentLanguagesText) {
    constexpr TextPair kRace{"Course", "Race"};
    {
        LanguageScope french(Language::French);
        EXPECT_TRUE(IsFrench());
        EXPECT_EQ(Tr(kRace), "Course");
    }
    LanguageScope english(Language::English);
    EXPECT_FALSE(IsFrench());
    EXPECT_EQ(Tr(kRace), "Race");
}

#ifndef BREVANE_DEFAULT_ENGLISH
TEST(LanguageTest, FrenchIsTheBuildsDefault) {
    EXPECT_EQ(CurrentLanguage(), Language::French);
}
#endif

} // namespace
