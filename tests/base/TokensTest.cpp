// Text cut at separators, and blanks trimmed at both ends.
#include "base/Tokens.h"

#include <gtest/gtest.h>

namespace {

// Runs the splitter over a table and the trimmer over single texts. Every character of the
// separator string cuts by itself, and what follows the last cut counts only if it is not empty:
// "," gives one empty token, "" gives none.
struct SplitCase {
    const char* name;
    std::string text;
    std::string separators;
    std::vector<std::string> tokens;
};

TEST(SplitTokensTest, CutsAtEverySeparatorAndDropsOnlyAnEmptyLastToken) {
    // The high-byte text is written as two literals because the digits after \xA4 would otherwise
    // join the escape.
    const SplitCase cases[] = {
        {"inner empty token counts", "a,,b", ",", {"a", "", "b"}},
        {"leading separator", ",a", ",", {"", "a"}},
        {"trailing separator", "a,", ",", {"a"}},
        {"empty text", "", ",", {}},
        {"separator alone", ",", ",", {""}},
        {"any of several separators", "1,2.3/4 5", ",./ ", {"1", "2", "3", "4", "5"}},
        {"no separator", "abc", "|", {"abc"}},
        {"high byte separator",
         "20\xA4"
         "1,2",
         "\xA4",
         {"20", "1,2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SplitTokens(c.text, c.separators), c.tokens);
    }
}

TEST(TrimTest, DropsBlanksAtBothEndsOnly) {
    EXPECT_EQ(Trim("  a b\t\r\n"), "a b");
    EXPECT_EQ(Trim(" \t "), "");
    EXPECT_EQ(Trim("x"), "x");
}

} // namespace
