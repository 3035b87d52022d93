// The whole-number check of the dialogs' fields, and its messages.
#include "config/IntegerField.h"

#include <gtest/gtest.h>

namespace {

// Runs field texts through CheckIntegerField, with and without a range, and compares both the
// number and the message it returns.
constexpr const char* kNotAnInteger = "Tapez un nombre entier.";

TEST(IntegerFieldTest, AcceptsWholeNumbersWithinTheRange) {
    const CIntegerRange seconds{3, 60};
    // Both ends of a range are allowed: 3 and 60 pass, 2 and 61 do not, and the message names the
    // limits. Blanks around the number are ignored, but not inside it. Without a range a number
    // too large for int is not refused; it becomes 2147483647.
    const struct {
        const char* text;
        std::optional<CIntegerRange> range;
        std::optional<int> value;
        const char* message;
    } cases[] = {
        {"60", seconds, 60, ""},
        {"3", seconds, 3, ""},
        {" 10\t", seconds, 10, ""},
        {"+7", seconds, 7, ""},
        {"2", seconds, std::nullopt, "Tapez un nombre entier compris entre 3 et 60."},
        {"61", seconds, std::nullopt, "Tapez un nombre entier compris entre 3 et 60."},
        {"150", CIntegerRange{0, 120}, std::nullopt, "Tapez un nombre entier compris entre 0 et 120."},
        {"", seconds, std::nullopt, kNotAnInteger},
        {"  ", std::nullopt, std::nullopt, kNotAnInteger},
        {"10s", std::nullopt, std::nullopt, kNotAnInteger},
        {"1 0", std::nullopt, std::nullopt, kNotAnInteger},
        {"-", std::nullopt, std::nullopt, kNotAnInteger},
        {"-7931", std::nullopt, -7931, ""},
        {"99999999999", std::nullopt, 2147483647, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("'") + c.text + "'");
        const CIntegerFieldCheck check = CheckIntegerField(c.text, c.range);
        // An accepted text gives a value and an empty message, a refused one a message and no
        // value.
        EXPECT_EQ(check.value, c.value);
        EXPECT_EQ(check.message, c.message);
    }
}

} // namespace
