// Times read in each of their patterns, their arithmetic, their text forms and the program clock.
#include "base/Chrono.h"

#include <climits>
#include <cstdint>
#include <optional>
#include <ostream>

#include <gtest/gtest.h>

#include "support/FakeClock.h"
#include "support/TimeZoneScope.h"

// Checks CChrono against tables of inputs and expected seconds and milliseconds, then against a
// clock and a time zone fixed by the test. GoogleTest finds this printer through the argument's
// type, so it stays outside the unnamed namespace, in the one where CChrono is declared. Failed
// comparisons then show both fields as stored, with milliseconds beyond 999 or below zero left
// visible.
void PrintTo(const CChrono& value, std::ostream* out) {
    *out << value.Seconds() << " s " << value.Milliseconds() << " ms";
}

namespace {

TEST(ChronoTest, ParseTimeTriesTheFourPatternsInOrder) {
    struct ParseCase {
        const char* text;
        std::optional<CChrono> expected;
    };
    // The fraction counts hundredths and is not carried: "45" gives 450 ms, "04" gives 40 and
    // "123" gives 1230. Minutes and seconds may pass 59, so 0:75:90 is 4500 + 90 = 4590 s.
    // Trailing text is ignored, but mixed separators are refused.
    const ParseCase cases[] = {
        {"1:02:03", CChrono(3723, 0)},
        {"1.02.03", CChrono(3723, 0)},
        {"1:02:03.45", CChrono(3723, 450)},
        {"01.02.03.04", CChrono(3723, 40)},
        {" 1: 2: 3 and more", CChrono(3723, 0)},
        {"0:75:90", CChrono(4590, 0)},
        {"0:0:1.123", CChrono(1, 1230)},
        {"-1:00:00", CChrono(-3600, 0)},
        {"1:02", std::nullopt},
        {"abc", std::nullopt},
        {"1:02.03", std::nullopt},
        {"1 :02:03", std::nullopt},
        {"", std::nullopt},
        {"99999999999999999999:0:0", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Starting from 7 s 7 ms shows that a failed parse leaves the old value untouched.
        CChrono value(7, 7);
        EXPECT_EQ(value.ParseTime(c.text), c.expected.has_value());
        EXPECT_EQ(value, c.expected.value_or(CChrono(7, 7)));
    }
}

TEST(ChronoTest, ArithmeticCarriesAndBorrows) {
    struct ArithmeticCase {
        CChrono a;
        CChrono b;
        CChrono difference;
        CChrono sum;
    };
    // A difference borrows as many seconds as it needs to keep milliseconds from going negative:
    // 1.600 - 2.700 is -2 s + 900 ms. A sum carries one second at most, so INT_MAX twice gives 1 s
    // and milliseconds held at INT_MAX.
    const ArithmeticCase cases[] = {
        {{10, 200}, {3, 700}, {6, 500}, {13, 900}},
        {{1, 600}, {2, 700}, {-2, 900}, {4, 300}},
        {{5, 0}, {5, 0}, {0, 0}, {10, 0}},
        {{0, 0}, {0, 1990}, {-2, 10}, {1, 990}},
        {{4102444800, 999}, {0, 1}, {4102444800, 998}, {4102444801, 0}},
        // Parsed times may be as large as the fields hold: the results stop at the ends of the range.
        {{INT64_MAX, 0}, {-1, 0}, {INT64_MAX, 0}, {INT64_MAX - 1, 0}},
        {{INT64_MIN, 0}, {1, 999}, {INT64_MIN, 1}, {INT64_MIN + 1, 999}},
        {{0, INT_MAX}, {0, INT_MAX}, {0, 0}, {1, INT_MAX}},
        {{0, INT_MIN}, {0, INT_MAX}, {-4294968, 705}, {0, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a.Seconds() << "." << c.a.Milliseconds() << " and "
                                        << c.b.Seconds() << "." << c.b.Milliseconds());
        EXPECT_EQ(c.a.Difference(c.b), c.difference);
        EXPECT_EQ(c.a.Sum(c.b), c.sum);
    }
}

TEST(ChronoTest, UnsetValuesAreLaterThanSetOnes) {
    // Zero seconds and zero milliseconds mean unset, which ranks after a set time but not after
    // another unset one.
    const CChrono unset;
    const CChrono early(10, 0);
    const CChrono late(10, 1);
    EXPECT_FALSE(CChrono(0, 1).IsLaterThan(unset));
    EXPECT_TRUE(unset.IsLaterThan(early));
    EXPECT_FALSE(early.IsLaterThan(unset));
    EXPECT_FALSE(unset.IsLaterThan(unset));
    EXPECT_TRUE(late.IsLaterThan(early));
    EXPECT_FALSE(early.IsLaterThan(late));
    EXPECT_FALSE(early.IsLaterThan(early));
    EXPECT_FALSE(CChrono(0, 0).IsSet());
    EXPECT_TRUE(CChrono(0, 1).IsSet());
}

TEST(ChronoTest, TextForms) {
    TimeZoneScope zone("UTC");
    struct FormatCase {
        CChrono value;
        const char* clock;
        const char* stamp;
    };
    // The clock form lets hours run past 24, while the stamp wraps to the local time of day and
    // cuts milliseconds to hundredths, 456 to .45.
    const FormatCase cases[] = {
        {{90061, 0}, "25:01:01", "01:01:01.00"},
        {{0, 0}, "00:00:00", "00:00:00.00"},
        {{3723, 456}, "01:02:03", "01:02:03.45"},
        // 1 January 2100 00:00:05 UTC, past the 32-bit limit of 2038.
        {{4102444805, 990}, "1139568:00:05", "00:00:05.99"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clock);
        EXPECT_EQ(c.value.FormatClock(), c.clock);
        EXPECT_EQ(c.value.FormatStamp(), c.stamp);
    }
    EXPECT_EQ(CChrono::FormatLocalTime(4102444805, "%d %B %Y", TimeWords::English), "01 January 2100");
    EXPECT_EQ(CChrono::FormatLocalTime(0, "", TimeWords::English), "");
}

TEST(ChronoTest, ReadsTheProgramClock) {
    TimeZoneScope zone("Europe/Paris");
    // 5 March 2026 07:08:09.250 UTC, 08:08:09 in Paris.
    FakeClock clock(1772694489, 250);
    const CChrono now = CChrono::Now();
    EXPECT_EQ(now, CChrono(1772694489, 250));
    CChrono timeOfDay;
    timeOfDay.SetTimeOfDay();
    // Seconds are counted from local midnight, so Paris's hour ahead of UTC in winter is included.
    EXPECT_EQ(timeOfDay, CChrono(8 * 3600 + 8 * 60 + 9, 250));
    EXPECT_EQ(now.FormatStamp(), "08:08:09.25");
}

} // namespace
