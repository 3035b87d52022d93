// The presentation filters' rows: their checks, their messages and how they are stored.
#include "results/PresentationFilters.h"

#include <gtest/gtest.h>

#include "config/IniStore.h"
#include "support/LanguageScope.h"
#include "support/SettingsSandbox.h"

namespace {

// Blank detectors count as empty, which is a problem only when passes are given; detectors without
// passes are fine. Characters are judged before the items: "1;2" fails on its semicolon, whereas
// "-3" has only permitted characters and fails as a pass. A reversed range such as "7-5" is
// accepted.
TEST(PresentationFiltersTest, ValidateRowFindsTheFirstProblem) {
    const struct {
        const char* detectors;
        const char* passes;
        std::optional<FilterRowProblem> expected;
    } cases[] = {
        {"", "", std::nullopt},
        {"  ", "  ", std::nullopt},
        {"20,21", "1,2,5-7", std::nullopt},
        {"20", "7-5", std::nullopt},
        {"20", "", std::nullopt},
        {"20",
         "5\xB5"
         "7",
         std::nullopt},
        {"", "3", FilterRowProblem::DetectorEmpty},
        {"  ", "3", FilterRowProblem::DetectorEmpty},
        {"20", "1;2", FilterRowProblem::UnexpectedCharacters},
        {"20", "1,a", FilterRowProblem::UnexpectedCharacters},
        // Blanks cut items: "5", "-" and "7".
        {"20", "5 - 7", FilterRowProblem::InvalidPass},
        {"20", "-3", FilterRowProblem::InvalidPass},
        {"20", "1,-", FilterRowProblem::InvalidPass},
    };
    for (const auto& c : cases) {
        // The quotes keep empty and blank cells distinguishable in a failure message.
        SCOPED_TRACE(std::string("'") + c.detectors + "' '" + c.passes + "'");
        EXPECT_EQ(ValidateRow(c.detectors, c.passes), c.expected);
    }
}

TEST(PresentationFiltersTest, MessagesFollowTheLanguage) {
    {
        // The inner block ends the English scope before the French one starts, so the two never
        // overlap.
        LanguageScope english(Language::English);
        EXPECT_EQ(FilterRowMessage(FilterRowProblem::DetectorEmpty), "Detector is empty");
        EXPECT_EQ(FilterRowMessage(FilterRowProblem::UnexpectedCharacters),
                  "Unexpected characters in pass numbers");
        EXPECT_EQ(FilterRowMessage(FilterRowProblem::InvalidPass), "Invalid number of pass");
    }
    LanguageScope french(Language::French);
    // The literal is split because a hex escape takes every hex digit that follows: unsplit, the
    // "c" of "cifi" would become part of \xE9.
    EXPECT_EQ(FilterRowMessage(FilterRowProblem::DetectorEmpty), "D\xE9tecteur non sp\xE9"
                                                                 "cifi\xE9");
    EXPECT_EQ(FilterRowMessage(FilterRowProblem::UnexpectedCharacters),
              "Caract\xE8res inattendus dans le nombre de passages");
    EXPECT_EQ(FilterRowMessage(FilterRowProblem::InvalidPass), "Nombre de passage invalides");
}

class StoreFilterRowsTest : public ::testing::Test {
protected:
    // The fallback text differs from an empty value, so a test can tell a key stored as empty from
    // one that was never written.
    std::string Stored() { return ReadIniString("Filters", "AllRacesFilterString", "<missing>"); }

    SettingsSandbox sandbox;
    CDetectionFilters filter;
};

TEST_F(StoreFilterRowsTest, RowsInUseMoveUpAndTheTextFormIsWritten) {
    // The empty first row must not leave a hole: the other two move up to rows 0 and 1. In the
    // text form \xA4 separates detectors from passes and a backslash separates rows, and "7-5" is
    // written in ascending order as "5-7".
    const FilterRows rows{{{"", ""}, {"20,21", "1,2,5-7"}, {"30", "7-5"}}};
    // The returned value holds a problem only on failure, so false means the rows were stored.
    EXPECT_FALSE(StoreFilterRows(rows, filter));
    EXPECT_EQ(Stored(), "20,21\xA4"
                        "1,2,5-7\\30\xA4"
                        "5-7");
    const FilterRows reopened = FilterToRows(filter);
    EXPECT_EQ(reopened[0].detectors, "20,21");
    EXPECT_EQ(reopened[1].detectors, "30");
    EXPECT_EQ(reopened[1].passes, "5-7");
    EXPECT_EQ(reopened[2].detectors, "");
}

TEST_F(StoreFilterRowsTest, EmptyRowsStoreAnEmptyFilter) {
    // The filter starts in use, so the test shows that empty rows clear it and do not merely leave
    // it alone.
    filter.FromString("20");
    EXPECT_FALSE(StoreFilterRows(FilterRows{}, filter));
    EXPECT_TRUE(filter.IsEmpty());
    EXPECT_EQ(Stored(), "");
}

// The first two rows are valid, so storing row by row would already have altered something when
// the third fails. Both the filter and the stored text must still be "9", which means that all
// rows are checked before any is applied.
TEST_F(StoreFilterRowsTest, AProblemInTheLastRowChangesNothing) {
    filter.FromString("9");
    WriteIniString("Filters", "AllRacesFilterString", "9");
    const FilterRows rows{{{"20", "1"}, {"21", ""}, {"22", "1;2"}}};
    const auto problem = StoreFilterRows(rows, filter);
    ASSERT_TRUE(problem);
    // Rows are counted from zero, so 2 is the third row.
    EXPECT_EQ(problem->row, 2u);
    EXPECT_EQ(problem->problem, FilterRowProblem::UnexpectedCharacters);
    EXPECT_EQ(filter.ToString(), "9");
    EXPECT_EQ(Stored(), "9");
}

} // namespace
