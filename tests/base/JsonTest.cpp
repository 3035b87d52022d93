// Text escaped into JSON strings, from UTF-8 and from Windows-1252.
#include "base/Json.h"

#include <gtest/gtest.h>

namespace {

// The same escapes whichever encoding the text comes in; Windows-1252 text leaves as UTF-8.
TEST(JsonTest, EscapesWhatJsonForbidsAndConvertsWindows1252) {
    struct Case {
        const char* name;
        std::string_view text;
        std::string utf8Json;
        std::string cp1252Json;
    };
    // The controls row gives its length, 4, because a plain literal would end at the NUL in the
    // middle.
    const Case cases[] = {
        {"plain", "MARTIN", "\"MARTIN\"", "\"MARTIN\""},
        {"empty", "", "\"\"", "\"\""},
        {"quote and backslash", "a\"b\\c", "\"a\\\"b\\\\c\"", "\"a\\\"b\\\\c\""},
        {"controls", std::string_view("\t\n\0\x1f", 4), "\"\\u0009\\u000a\\u0000\\u001f\"",
         "\"\\u0009\\u000a\\u0000\\u001f\""},
        {"accents and the euro", "L\xE9o \x80", "\"L\xE9o \x80\"", "\"L\xC3\xA9o \xE2\x82\xAC\""},
        {"an escape beside a converted byte", "\xE9\"\xE9", "\"\xE9\\\"\xE9\"", "\"\xC3\xA9\\\"\xC3\xA9\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from a non-empty string shows that the writer appends and keeps what is already
        // there.
        std::string utf8 = "[";
        AppendJsonString(utf8, c.text);
        EXPECT_EQ(utf8, "[" + c.utf8Json);
        std::string cp1252;
        AppendCp1252JsonString(cp1252, c.text);
        EXPECT_EQ(cp1252, c.cp1252Json);
    }
}

} // namespace
