// Windows-1252 to UTF-8 and back: every byte kept, unmappable characters and bad UTF-8 made "?".
#include "base/Windows1252.h"

#include <gtest/gtest.h>

namespace {

TEST(Windows1252Test, MapsHighBytesAsWindows1252Does) {
    const struct {
        const char* bytes;
        const char* utf8;
    } cases[] = {
        {"\xE9", "\xC3\xA9"},     // é
        {"\x80", "\xE2\x82\xAC"}, // euro sign
        {"\x9F", "\xC5\xB8"},     // Ÿ
        {"\xA4", "\xC2\xA4"},     // currency sign, the user-field mark
        {"\xB5", "\xC2\xB5"},     // micro sign, the range mark
        {"\x92", "\xE2\x80\x99"}, // right single quote
        {"Caf\xE9", "Caf\xC3\xA9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(Cp1252ToUtf8(c.bytes), c.utf8);
        EXPECT_EQ(Utf8ToCp1252(c.utf8), c.bytes);
    }
}

TEST(Windows1252Test, EveryByteSurvivesARoundTrip) {
    std::string all;
    for (int b = 1; b < 256; ++b) {
        all += static_cast<char>(b);
    }
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
}

TEST(Windows1252Test, UnmappableAndMalformedUtf8BecomeQuestionMarks) {
    EXPECT_EQ(Utf8ToCp1252("\xE4\xB8\xAD"), "?"); // a CJK character
    EXPECT_EQ(Utf8ToCp1252("a\xC3"), "a?");       // cut sequence
    EXPECT_EQ(Utf8ToCp1252("\xFF"
                           "b"),
              "?b"); // invalid lead byte
}

} // namespace
