// Numbers read at the start of text as formatted input reads them, clamped beyond int, and digits alone.
#include "base/Numbers.h"

#include <climits>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace {

// Each test walks a table of texts through one reader. The two leading-number readers take a view
// and an output variable, and each row checks three results: whether a number was read, its value,
// and what the view still holds. The digits-only reader takes the whole text or nothing, so its
// optional result is checked in one comparison. Values too large for the type are clamped by the
// leading readers but refused by the digits-only one.
TEST(NumbersTest, IntegersReadLikeFormattedInputAndClampBeyondInt) {
    const struct {
        std::string text;
        bool read;
        int value;
        std::string_view rest;
    } cases[] = {
        {"42", true, 42, ""},
        {" \t-7x", true, -7, "x"},
        {"+3", true, 3, ""},
        {"2147483647", true, INT_MAX, ""},
        {"2147483648", true, INT_MAX, ""},
        {"99999999999999999999999", true, INT_MAX, ""},
        {"-2147483648", true, INT_MIN, ""},
        {"-99999999999999999999999", true, INT_MIN, ""},
        {"", false, 0, ""},
        {"-", false, 0, "-"},
        {"x1", false, 0, "x1"},
        {"+-1", false, 0, "+-1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The view is both input and output: " \t-7x" comes back as "x", with the blanks, sign and
        // digit consumed.
        std::string_view text = c.text;
        int value = 0;
        EXPECT_EQ(ReadLeadingInt(text, value), c.read);
        EXPECT_EQ(value, c.value);
        // After a failed read the view must still be the entire input, so "+-1" does not lose its
        // first sign.
        EXPECT_EQ(text, c.read ? c.rest : std::string_view(c.text));
    }
}

TEST(NumbersTest, DecimalsUseAPointAndNoExponent) {
    const struct {
        std::string text;
        bool read;
        double value;
        std::string_view rest;
    } cases[] = {
        {"12.5", true, 12.5, ""},
        {" 10", true, 10.0, ""},
        {"-0.5km", true, -0.5, "km"},
        {".5", true, 0.5, ""},
        {"3.", true, 3.0, ""},
        {"1e3", true, 1.0, "e3"},
        {"12,5", true, 12.0, ",5"},
        {".", false, 0.0, "."},
        {"nan", false, 0.0, "nan"},
        {"inf", false, 0.0, "inf"},
        {"0.1000000000000000055511151231257827", true, 0.1, ""},
        {"12345678901234567890", true, 12345678901234567890.0, ""},
        {"+-1", false, 0.0, "+-1"},
        {"abc", false, 0.0, "abc"},
        {std::string(400, '9'), true, std::numeric_limits<double>::max(), ""},
        {"0." + std::string(400, '0') + "1", true, 0.0, ""},
    };
    for (const auto& c : cases) {
        // The trace is cut to 20 characters because two rows are more than 400 long.
        SCOPED_TRACE(c.text.substr(0, 20));
        std::string_view text = c.text;
        double value = 0.0;
        EXPECT_EQ(ReadLeadingDecimal(text, value), c.read);
        // This comparison allows a few units in the last place, so decimal rounding does not fail
        // a row.
        EXPECT_DOUBLE_EQ(value, c.value);
        EXPECT_EQ(text, c.read ? c.rest : std::string_view(c.text));
    }
}

// Addresses and file names carry numbers that must be digits and nothing else: anything a lenient
// reader would take ("+1", " 1", "1 ", "-1") names nothing.
TEST(NumbersTest, DigitsOnlyTakesDecimalDigitsAloneUpToTheirCount) {
    const struct {
        std::string text;
        // The limit alone does not decide: nineteen nines meet a limit of 19 but exceed the
        // largest int64, 9223372036854775807, and give nullopt.
        std::size_t maxDigits;
        std::optional<std::int64_t> value;
    } cases[] = {
        {"0", 9, 0},
        {"0042", 4, 42},
        {"123456789", 9, 123456789},
        {"1234567890", 9, std::nullopt},
        {"999999999999999999", 18, 999999999999999999},
        {"9999999999999999999", 19, std::nullopt},
        {"", 9, std::nullopt},
        {"+1", 9, std::nullopt},
        {"-1", 9, std::nullopt},
        {" 1", 9, std::nullopt},
        {"1 ", 9, std::nullopt},
        {"1x", 9, std::nullopt},
        {"\xD9\xA3", 9, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReadDigitsOnly(c.text, c.maxDigits), c.value);
    }
}

} // namespace
