// The program's language: the build's default, each system's locale name, the text of a pair.
#include "base/Language.h"

#include <gtest/gtest.h>

#include "support/LanguageScope.h"

namespace {

// The messages locale as each system names it: Linux's environment, Windows' interface language.
TEST(LanguageTest, AutomaticChoiceReadsTheLanguageOfEitherSystemsLocaleName) {
    // Only the language part decides, so fr-CA is French and de-DE, being neither language, gives
    // English; C, POSIX and an empty name point to no language and fall back to the build's own.
    const struct {
        const char* locale;
        Language expected;
    } cases[] = {
        {"fr_FR.UTF-8", Language::French},
        {"fr", Language::French},
        {"fr-CA", Language::French},
        {"en_GB.UTF-8", Language::English},
        {"en-US", Language::English},
        {"de-DE", Language::English},
        {"C", BuildLanguage()},
        {"POSIX", BuildLanguage()},
        {"", BuildLanguage()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(ChooseLanguage(LanguageChoice::Auto, c.locale), c.expected);
    }
}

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
// Reads the language without a scope, so it holds only while no earlier test leaves another one
// set.
TEST(LanguageTest, FrenchIsTheBuildsDefault) {
    EXPECT_EQ(CurrentLanguage(), Language::French);
}
#endif

} // namespace
