#include "config/DisplayConfig.h"

#include <gtest/gtest.h>

namespace {

size_t LeadingBlanks(const std::string& text) {
    return text.find_first_not_of(' ');
}

TEST(DisplayConfigDefaultsTest, TemplatesKeepTheirBlanks) {
    const C2ndMonConfig config;
    EXPECT_EQ(LeadingBlanks(config.Position(LinePosition::TopLeft).m_format), 9u);
    EXPECT_EQ(LeadingBlanks(config.Position(LinePosition::BottomLeft).m_format), 20u);
    EXPECT_EQ(LeadingBlanks(config.Position(LinePosition::BottomCenter).m_format), 46u);
    EXPECT_EQ(config.Position(LinePosition::TopRight).m_format.back(), ' ');
    EXPECT_EQ(config.Position(LinePosition::TopRight).m_format.find("$$SCLT-CAT"), 0u);
    EXPECT_EQ(FormatRgb(config.Position(LinePosition::TopLeft).m_rgb), "255,215,0");
    EXPECT_EQ(LinePositionName(LinePosition::BottomRight), "BottomRight");
}

TEST(ParseRgbTest, ReadsThreeNumbersOrKeepsTheFallback) {
    const ColorRef fallback = MakeRgb(1, 2, 3);
    const struct {
        const char* text;
        ColorRef expected;
    } cases[] = {
        {"255,215,0", MakeRgb(255, 215, 0)},
        {"10,20", fallback},
        {"10,20,30,40", MakeRgb(10, 20, 30)},
        {"300,0,0", MakeRgb(44, 0, 0)},
        {"-1,0,0", MakeRgb(255, 0, 0)},
        {" 1, 2,+3x", MakeRgb(1, 2, 3)},
        {"1 ,2,3", fallback},
        // 10^20 - 1 leaves 255 in its low byte, as with any number too long for an int.
        {"99999999999999999999,0,0", MakeRgb(255, 0, 0)},
        {"", fallback},
        {"a,b,c", fallback},
        {"1,2,-", fallback},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseRgb(c.text, fallback), c.expected);
    }
}

TEST(FormatRgbTest, PrintsTheThreeLowBytes) {
    EXPECT_EQ(FormatRgb(MakeRgb(152, 251, 152)), "152,251,152");
    EXPECT_EQ(FormatRgb(0xFF000000u | MakeRgb(0, 0, 7)), "0,0,7");
}

TEST(TemplateMarksTest, ProtectBlanksAndDropOnlyOuterMarks) {
    const struct {
        const char* name;
        std::string stored;
        std::string format;
    } cases[] = {
        {"marked with blanks", "\xA4  $$TEAM \xA4", "  $$TEAM "},
        {"unmarked", "$$NUMBER", "$$NUMBER"},
        {"empty template", "\xA4\xA4", ""},
        {"inner mark stays",
         "\xA4"
         "a\xA4"
         "b\xA4",
         "a\xA4"
         "b"},
        {"repeated outer marks", "\xA4\xA4x\xA4\xA4\xA4", "x"},
        {"only marks", "\xA4\xA4\xA4", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UnwrapTemplate(c.stored), c.format);
    }
    EXPECT_EQ(WrapTemplate(" x "), "\xA4 x \xA4");
    EXPECT_EQ(WrapTemplate(""), "\xA4\xA4");
    // A template ending with the mark itself cannot survive the round trip.
    EXPECT_EQ(UnwrapTemplate(WrapTemplate("price \xA4")), "price ");
}

} // namespace
