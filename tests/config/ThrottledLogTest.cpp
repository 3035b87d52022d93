// Log lines a client can cause: a few an interval, then one count.
#include "config/ThrottledLog.h"

#include <gtest/gtest.h>

#include "support/LogFixture.h"
#include "support/LogMessages.h"

namespace {

using ThrottledLogTest = LogFixture;

TEST_F(ThrottledLogTest, AFloodCostsAFewLinesAndOneCountAnInterval) {
    CThrottledLog log("pages refused");
    constexpr std::int64_t kInterval = CThrottledLog::kIntervalMs;
    for (int i = 0; i < 10000; ++i) {
        log.Write(1000 + i, "page %d refused", i);
    }
    // Nothing said of the others before the interval ends.
    log.Flush(1000 + kInterval - 1);
    std::vector<std::string> lines = LogMessages(m_sandbox.LogPath());
    ASSERT_EQ(lines.size(), static_cast<size_t>(CThrottledLog::kWrittenPerInterval));
    EXPECT_EQ(lines.front(), "page 0 refused");
    EXPECT_EQ(lines.back(), "page 4 refused");

    log.Flush(1000 + kInterval);
    lines = LogMessages(m_sandbox.LogPath());
    ASSERT_EQ(lines.size(), CThrottledLog::kWrittenPerInterval + 1u);
    EXPECT_EQ(lines.back(), "9995 more pages refused in the last 60 s, not written one by one");

    // A new interval writes its first ones again; a quiet one says nothing.
    log.Write(1000 + 3 * kInterval, "page %s refused", "late");
    log.Flush(1000 + 5 * kInterval);
    lines = LogMessages(m_sandbox.LogPath());
    EXPECT_EQ(lines.size(), CThrottledLog::kWrittenPerInterval + 2u);
    EXPECT_EQ(lines.back(), "page late refused");
    EXPECT_LT(ReadFileText(m_sandbox.LogPath()).size(), 1024u);
}

} // namespace
