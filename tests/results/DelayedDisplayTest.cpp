// The display delay: when held results appear, in which order, and what clearing does.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "results/Application.h"
#include "support/DisplayStateFixture.h"
#include "support/ResultRecords.h"

namespace {

// Follows held results from the queue to the list on a fake clock. A test queues results, moves
// the clock in steps of 50 ms with a flush after each, and compares the listed numbers with what
// is still queued. Setting the delay to 0 or flushing with FLUSH_ALL releases the rest without
// waiting. The last two tests do without the fixture and use objects of their own.
class DelayedDisplayTest : public DisplayStateFixture {
protected:
    // One tick of the main frame's 50 ms timer.
    void Tick() {
        // The clock moves first, so the flush already judges by the new time.
        m_clock.Advance(50);
        m_state.FlushDelayedResults(FLUSH_DUE);
    }
    void TickFor(int ms) {
        // Runs whole ticks only, so 5050 ms make 101 ticks.
        for (int elapsed = 0; elapsed < ms; elapsed += 50) {
            Tick();
        }
    }
};

TEST_F(DelayedDisplayTest, ResultAppearsAtTheFirstTickAfterItsDelay) {
    m_state.SetDisplayDelay(5000);
    m_parts.delayed.QueueDelayedResult(MakeResult(7, "00:10:00"), 2);
    // After 100 ticks the age is exactly 5000 ms. A result is due only when it is older than the
    // delay, so it appears at 5050 ms.
    TickFor(5000);
    EXPECT_TRUE(Listed().empty()) << "exactly 5 s later it is not yet due";
    Tick();
    EXPECT_EQ(Listed(), std::vector<std::string>{"7"});
    EXPECT_EQ(m_parts.delayed.QueuedCount(), 0u);
}

TEST_F(DelayedDisplayTest, ShorterDelayCountsFromEachArrival) {
    m_state.SetDisplayDelay(10000);
    m_parts.delayed.QueueDelayedResult(MakeResult(1, "00:10:00"), 2);
    TickFor(7000);
    m_parts.delayed.QueueDelayedResult(MakeResult(2, "00:10:00"), 2);
    TickFor(1000);

    // Result 1 is now 8000 ms old and due under the new delay, yet it waits for a tick. Result 2
    // is 1000 ms old: one tick and 3950 ms more bring it to exactly 5000, and the tick after that
    // releases it.
    m_state.SetDisplayDelay(5000);
    Tick();
    EXPECT_EQ(Listed(), std::vector<std::string>{"1"}) << "8 s old: due at the next tick";
    TickFor(3950);
    EXPECT_EQ(Listed(), std::vector<std::string>{"1"}) << "5 s old: not yet due";
    Tick();
    EXPECT_EQ(Listed(), (std::vector<std::string>{"1", "2"}));
}

TEST_F(DelayedDisplayTest, NoDelayReleasesEverythingInArrivalOrder) {
    m_state.SetDisplayDelay(30000);
    // Neither rising nor falling, so sorting by number could not pass for the order of arrival.
    for (int number : {3, 1, 2}) {
        m_parts.delayed.QueueDelayedResult(MakeResult(number, "00:10:00"), 2);
        m_clock.Advance(100);
    }
    // Releases at once, without a tick.
    m_state.SetDisplayDelay(0);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"3", "1", "2"}));
    EXPECT_EQ(m_parts.delayed.QueuedCount(), 0u);
    EXPECT_EQ(m_parts.delayed.DisplayDelay(), 0);
}

TEST_F(DelayedDisplayTest, SecondOfTwoIdenticalResultsIsDroppedOnRelease) {
    m_state.SetDisplayDelay(5000);
    m_parts.delayed.QueueDelayedResult(MakeResult(4, "00:10:00"), 2);
    TickFor(1000);
    m_parts.delayed.QueueDelayedResult(MakeResult(4, "00:10:00"), 2);
    // The first result is now 5050 ms old and listed, the second 4050 ms old and still queued. The
    // queue takes duplicates, and the second is dropped only when its own time comes.
    TickFor(4050);
    EXPECT_EQ(Listed(), std::vector<std::string>{"4"});
    EXPECT_EQ(m_parts.delayed.QueuedCount(), 1u);
    TickFor(1000);
    EXPECT_EQ(Listed(), std::vector<std::string>{"4"});
    EXPECT_EQ(m_parts.delayed.QueuedCount(), 0u);
}

TEST_F(DelayedDisplayTest, ClearingTheListLeavesTheQueue) {
    m_state.SetDisplayDelay(5000);
    m_parts.delayed.QueueDelayedResult(MakeResult(1, "00:10:00"), 2);
    m_state.ClearList();
    TickFor(5050);
    EXPECT_EQ(Listed(), std::vector<std::string>{"1"});
}

TEST_F(DelayedDisplayTest, UnknownFlushModeAndSameDelayChangeNothing) {
    m_state.SetDisplayDelay(5000);
    m_parts.delayed.QueueDelayedResult(MakeResult(1, "00:10:00"), 2);
    // Long overdue, so only the unknown mode and the unchanged delay can be what keeps the result
    // in the queue.
    m_clock.Advance(60000);
    m_state.FlushDelayedResults(2);
    m_state.SetDisplayDelay(5000);
    EXPECT_EQ(m_parts.delayed.QueuedCount(), 1u);
    m_state.FlushDelayedResults(FLUSH_ALL);
    EXPECT_EQ(Listed(), std::vector<std::string>{"1"});
}

TEST(DelayedDisplayProgramWideTest, EveryRunStartsWithoutDelay) {
    CApplication app;
    EXPECT_EQ(app.Delayed().DisplayDelay(), 0);
    EXPECT_EQ(app.Delayed().QueuedCount(), 0u);
}

// A release may call back in on its thread: here the first release turns the delay off, which
// releases the rest in their order from inside it.
TEST(DelayedDisplayReleaseTest, AReleaseMayCallBackIn) {
    FakeClock clock{1772694489};
    CDelayedDisplay delayed;
    std::vector<std::string> released;
    CDelayedDisplay::Release release;
    // The function is declared before it is assigned because the lambda captures it by reference
    // to hand itself on.
    release = [&](std::unique_ptr<TagList> tags, int) {
        released.push_back(FindTag(tags.get(), "NUMBER", ""));
        // Only the first release makes the nested call. Results 2 and 3 arrive within it and must
        // not start another.
        if (released.size() == 1) {
            delayed.SetDisplayDelay(0, release);
        }
    };
    delayed.SetDisplayDelay(5000, release);
    for (int number : {1, 2, 3}) {
        delayed.QueueDelayedResult(MakeResult(number, "00:10:00"), 2);
    }
    // All three are due at this flush, so the nested call empties the queue while the outer flush
    // is still at work. Each result must still come out once.
    clock.Advance(5001);
    delayed.FlushDelayedResults(FLUSH_DUE, release);
    EXPECT_EQ(released, (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(delayed.QueuedCount(), 0u);
    EXPECT_EQ(delayed.DisplayDelay(), 0);
}

} // namespace
