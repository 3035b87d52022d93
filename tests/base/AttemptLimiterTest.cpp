// Wrong attempts counted per address: when one is shut out, for how long, and each apart.
#include "base/AttemptLimiter.h"

#include <gtest/gtest.h>

namespace {

// Wrong attempts at the given times (ms), then whether the address is refused at `askedMs`.
struct Case {
    const char* name;
    std::vector<std::int64_t> failures;
    std::int64_t askedMs;
    bool blocked;
};

TEST(AttemptLimiterTest, MoreThanFiveWrongInAMinuteShutTheAddressOutForAMinute) {
    // A sixth failure blocks only while the five before it are under 60000 ms old. With failures
    // at 0 to 4 and then 60000, the one at 0 has just dropped out, so five count and the address
    // stays free. The window slides: 59000 to 60001 crosses a minute mark and still blocks. The
    // block runs from the last failure, so 5 gives refusal up to 60004 and freedom at 60005.
    const Case cases[] = {
        {"five are allowed", {0, 1, 2, 3, 4}, 5, false},
        {"the sixth blocks", {0, 1, 2, 3, 4, 5}, 6, true},
        {"blocked up to the minute's end", {0, 1, 2, 3, 4, 5}, 60004, true},
        {"free once the minute after the last is over", {0, 1, 2, 3, 4, 5}, 60005, false},
        {"six spread over more than a minute", {0, 15000, 30000, 45000, 59999, 60000}, 60001, false},
        {"five at a minute's end and one just after",
         {59000, 59001, 59002, 59003, 59004, 60001},
         60002,
         true},
        {"old attempts drop out of the count", {0, 1, 2, 3, 4, 60000}, 60001, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CAttemptLimiter limiter;
        for (const std::int64_t at : c.failures) {
            limiter.Failed("192.0.2.7", at);
        }
        EXPECT_EQ(limiter.Blocked("192.0.2.7", c.askedMs), c.blocked);
    }
}

TEST(AttemptLimiterTest, EachAddressCountsAlone) {
    CAttemptLimiter limiter;
    for (int attempt = 0; attempt < 6; ++attempt) {
        limiter.Failed("192.0.2.7", attempt);
        // The second address stops at five failures, one short of a block, so a count shared
        // between addresses would show up here.
        if (attempt < 5) {
            limiter.Failed("192.0.2.8", attempt);
        }
    }
    EXPECT_TRUE(limiter.Blocked("192.0.2.7", 10));
    EXPECT_FALSE(limiter.Blocked("192.0.2.8", 10));
    EXPECT_FALSE(limiter.Blocked("192.0.2.9", 10));
}

} // namespace
