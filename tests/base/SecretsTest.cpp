// Secret tokens: long, hexadecimal, never repeated, and matched only whole.
#include "base/Secrets.h"

#include <set>

#include <gtest/gtest.h>

namespace {

// Draws tokens and checks their form and uniqueness, then compares altered copies of a fixed
// secret with the original. The comparison must fail for any difference in length, case or a
// single byte, and also when both sides are empty.
TEST(SecretsTest, TokensAreLongHexadecimalAndNeverRepeat) {
    std::set<std::string> seen;
    for (int draw = 0; draw < 200; ++draw) {
        const std::string token = NewSecretToken();
        ASSERT_EQ(token.size(), 32u) << "128 bits";
        EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos) << token;
        // The insertion reports false for a token already in the set, so a repeat fails at the
        // draw that made it.
        EXPECT_TRUE(seen.insert(token).second) << token;
    }
    // The argument counts bytes, two digits each: 4 is raised to 16 bytes, while 32 gives 64
    // digits.
    EXPECT_EQ(NewSecretToken(4).size(), 32u) << "never shorter than 128 bits";
    EXPECT_EQ(NewSecretToken(32).size(), 64u);
}

TEST(SecretsTest, OnlyTheWholeSecretMatches) {
    const std::string secret = "0123456789abcdef0123456789abcdef";
    struct Case {
        const char* name;
        // A std::string keeps its length of 32 even in the row with a NUL inside.
        std::string given;
        bool equal;
    };
    const Case cases[] = {
        {"the secret", secret, true},
        {"empty", "", false},
        {"one byte off at the end", secret.substr(0, 31) + "0", false},
        {"one byte off at the start", "1" + secret.substr(1), false},
        {"a prefix", secret.substr(0, 16), false},
        {"longer", secret + "0", false},
        {"upper case", "0123456789ABCDEF0123456789ABCDEF", false},
        {"with a NUL inside", std::string(secret).replace(5, 1, 1, '\0'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SecretsEqual(c.given, secret), c.equal);
    }
    EXPECT_FALSE(SecretsEqual("", "")) << "no secret opens nothing";
}

} // namespace
