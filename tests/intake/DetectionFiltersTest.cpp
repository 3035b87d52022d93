// Detection filters: their text form, their entries and their decisions.
#include "intake/DetectionFilters.h"

#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Items = std::vector<std::string>;

// "\xA4" separates detectors from passes; written apart so no hex digit follows it.
#define PASSES "\xA4"

// Texts go into CDetectionFilters through FromString or the entry setters, and come back through
// the getters, ToString and the IsDisplayed decisions. The text is an optional race name before a
// bar, then entries separated by backslashes, each with detectors and, after the \xA4 byte,
// passes. Each table row starts with a fresh object, so no row depends on another. The trace hook
// is the exception: it is set by a free function outside the object and must be taken out again by
// the test that installs it.
TEST(DetectionFiltersTest, TextFormReadsToItsNormalForm) {
    const struct {
        const char* name;
        std::string text;
        // The bar only marks a name when something follows it: "Race A|" gives no name, and its
        // text is read as a body, which the blank splits into the detectors "Race" and "A".
        std::string raceName;
        Items detectors0;
        // Ranges are stored in ascending order, so 7-5 is kept as 5-7, and a number beyond int
        // becomes 2147483647 instead of being refused.
        Items passes0;
        // The expected ToString result, which leaves out the race name and skips empty entries.
        // "\30" therefore has no detectors in entry 0 but is written as "30", and reading that
        // text again puts detector 30 into entry 0.
        std::string normal;
    } cases[] = {
        {"empty text", "", "", {}, {}, ""},
        {"blanks only", "  ", "", {}, {}, ""},
        {"detector alone", "20", "", {"20"}, {}, "20"},
        {"any item separator, trimmed", " 20, 21/22.23 ", "", {"20", "21", "22", "23"}, {}, "20,21,22,23"},
        {"passes and ranges", "20" PASSES "1,3-5", "", {"20"}, {"1", "3-5"}, "20" PASSES "1,3-5"},
        {"reversed range", "20" PASSES "7-5", "", {"20"}, {"5-7"}, "20" PASSES "5-7"},
        {"micro sign as range mark",
         "20" PASSES "5\xB5"
         "7",
         "",
         {"20"},
         {"5-7"},
         "20" PASSES "5-7"},
        {"unreadable passes dropped",
         "20" PASSES "5-,-5,abc,5x,5-7-9",
         "",
         {"20"},
         {"5", "5", "5-7"},
         "20" PASSES "5,5,5-7"},
        {"pass overflowing int is clamped",
         "20" PASSES "99999999999",
         "",
         {"20"},
         {"2147483647"},
         "20" PASSES "2147483647"},
        {"duplicates kept", "20,20", "", {"20", "20"}, {}, "20,20"},
        {"race name", "Race A|20", "Race A", {"20"}, {}, "20"},
        {"race name trimmed", " 10KM |20", "10KM", {"20"}, {}, "20"},
        {"trailing bar only: the name is the body", "Race A|", "", {"Race", "A"}, {}, "Race,A"},
        {"leading bar: empty race name", "|20", "", {"20"}, {}, "20"},
        {"third bar piece ignored", "R|20|30", "R", {"20"}, {}, "20"},
        {"empty first entry moves up", "\\30", "", {}, {}, "30"},
        {"empty middle entry", "20\\\\30", "", {"20"}, {}, "20\\30"},
        {"fourth entry ignored", "1\\2\\3\\4", "", {"1"}, {}, "1\\2\\3"},
        {"third passes part ignored", "20" PASSES "1" PASSES "2", "", {"20"}, {"1"}, "20" PASSES "1"},
        {"passes without detectors", PASSES "1,2", "", {}, {"1", "2"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDetectionFilters filters;
        // Reading reports success for every row, including those with unreadable passes or surplus
        // entries, so the return value does not tell that something was dropped.
        EXPECT_TRUE(filters.FromString(c.text));
        EXPECT_EQ(filters.RaceName(), c.raceName);
        EXPECT_EQ(filters.Detectors(0), c.detectors0);
        EXPECT_EQ(filters.Passes(0), c.passes0);
        EXPECT_EQ(filters.ToString(), c.normal);
    }
}

// Only entry 1 is filled, so entry 0 stays empty and the written text has to start with entry 1,
// without a leading separator.
TEST(DetectionFiltersTest, EntriesAreEditedOneByOne) {
    CDetectionFilters filters;
    filters.SetDetectors(1, "30 31");
    filters.SetPasses(1, "2.4-6");
    filters.SetDetectors(3, "40"); // no such entry
    EXPECT_FALSE(filters.IsEmpty());
    EXPECT_EQ(filters.JoinDetectors(1), "30,31");
    EXPECT_EQ(filters.JoinPasses(1), "2,4-6");
    // Reading an entry that does not exist yields an empty text, just as writing to it above had
    // no effect.
    EXPECT_EQ(filters.JoinDetectors(3), "");
    EXPECT_EQ(filters.ToString(), "30,31" PASSES "2,4-6");
    // Without detectors an entry counts as empty, although passes were set for it earlier.
    filters.SetDetectors(1, " ");
    EXPECT_TRUE(filters.IsEmpty());
    filters.FromString("R|20");
    filters.Clear();
    EXPECT_EQ(filters, CDetectionFilters{});
}

// A filter without detectors displays everything, even when it has passes. Otherwise an empty
// detector, "xx" or "XX" is displayed, while "Xx" is compared like any other name, and names are
// case-sensitive. Several entries for one detector add up: with passes 1 and 7 in two entries for
// detector 20, passes 1 and 7 are displayed and pass 4 is not.
TEST(DetectionFiltersTest, DecidesByDetectorAndPass) {
    const struct {
        std::string filter;
        std::string detector;
        // Range ends are inclusive: 3-5 takes 3 and 5 but not 6. The extremes check that a clamped
        // upper end still includes INT_MAX and that INT_MIN matches nothing by wrapping around.
        int pass;
        bool displayed;
    } cases[] = {
        {"", "21", 1, true},
        {"20", "20", 99, true},
        {"20", "21", 1, false},
        {"20", "", 1, true},
        {"20", "xx", 1, true},
        {"20", "XX", 1, true},
        {"20", "Xx", 1, false},
        {"a1", "A1", 1, false},
        {"20" PASSES "1,3-5", "20", 1, true},
        {"20" PASSES "1,3-5", "20", 2, false},
        {"20" PASSES "1,3-5", "20", 3, true},
        {"20" PASSES "1,3-5", "20", 5, true},
        {"20" PASSES "1,3-5", "20", 6, false},
        {"20" PASSES "1\\20" PASSES "7", "20", 1, true},
        {"20" PASSES "1\\20" PASSES "7", "20", 7, true},
        {"20" PASSES "1\\20" PASSES "7", "20", 4, false},
        {PASSES "1", "21", 5, true},
        {"20" PASSES "0-99999999999", "20", INT_MAX, true},
        {"20" PASSES "1", "20", INT_MIN, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter + " / " + c.detector + " / " + std::to_string(c.pass));
        CDetectionFilters filters;
        filters.FromString(c.filter);
        EXPECT_EQ(filters.IsDisplayed(c.detector, c.pass), c.displayed);
    }
}

TEST(DetectionFiltersTest, TracesEachDecisionToTheHook) {
    std::vector<std::string> traces;
    // The hook refers to the local vector, and each trace is copied into a string of its own, so
    // the list does not depend on the memory behind the view.
    SetDetectionTraceHook([&](std::string_view trace) { traces.emplace_back(trace); });
    CDetectionFilters filters;
    filters.IsDisplayed("20", 1);
    filters.FromString("20" PASSES "3-5\\30");
    filters.IsDisplayed("xx", 1);
    filters.IsDisplayed("20", 4);
    filters.IsDisplayed("30", 9);
    filters.IsDisplayed("21", 2);
    // Take the hook out before the test returns, or later decisions would write into a destroyed
    // vector. The call after this line must leave no trace, so six decisions give five texts.
    SetDetectionTraceHook(nullptr);
    filters.IsDisplayed("21", 2);
    EXPECT_EQ(traces, (std::vector<std::string>{
                          "No filter. IsDisplayed: true",
                          "Detector is empty or XX. IsDisplayed: true",
                          "Detector found, pass is 4, pass >= 3 and  pass <= 5. IsDisplayed: true",
                          "Detector found, but no pass defined. IsDisplayed: true",
                          "Other situation for detector 21 and pass 2. IsDisplayed: FALSE",
                      }));
}

#undef PASSES

} // namespace
