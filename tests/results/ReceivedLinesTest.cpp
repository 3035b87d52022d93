// What each received line does to the display state: results, delays, clears and the log.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/DisplayStateFixture.h"
#include "support/LogMessages.h"
#include "support/ResultRecords.h"

namespace {

using ReceivedLinesTest = DisplayStateFixture;

// The list grows from case to case, so each compares the count before and after its own line. The
// bibs differ, which keeps any line from being taken as a repeat of an earlier one. A correction
// that finds no line to correct, as for bib 5, is listed like a new result.
TEST_F(ReceivedLinesTest, OnlyDisplayableResultsReachTheList) {
    struct Case {
        const char* name;
        std::string line;
        bool listed;
    };
    const Case cases[] = {
        {"status 2", ResultLine(1, "00:10:00", 2), true},
        {"status 3", ResultLine(2, "00:10:00", 3), true},
        {"status -2", ResultLine(3, "00:10:00", -2), true},
        {"status -5", ResultLine(4, "00:10:00", -5), true},
        {"status 1, a correction", ResultLine(5, "00:10:00", 1), true},
        {"status 0", ResultLine(6, "00:10:00", 0), false},
        {"identity only", ResultLine(7, "00:10:00", -8), false},
        {"a detection line", "kq04\\1\\2\\x", false},
        {"too few fields", "RES:1 a\\b\\3", false},
        {"no result at all", "HELLO", false},
        {"empty line", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = m_state.Results().Count();
        m_state.OnResultLine(c.line);
        EXPECT_EQ(m_state.Results().Count(), before + (c.listed ? 1 : 0));
    }
}

TEST_F(ReceivedLinesTest, DelayHoldsResultsButNotPodiumsOrSpecialLists) {
    m_state.SetDisplayDelay(5000);
    m_state.OnResultLine(ResultLine(1, "00:10:00"));
    m_state.OnResultLine(ResultLine(2, "00:10:00"));
    EXPECT_TRUE(Listed().empty());
    // The queue belongs to the parts handed to the state, so the held lines can be counted there
    // while the list is still empty.
    EXPECT_EQ(m_parts.delayed.QueuedCount(), 2u);

    // POD:0 reserves nine rows at once, which is where the 9 in the count below comes from; the
    // two held results follow them, making 11.
    m_state.OnResultLine(PodiumLine(0, 50));
    EXPECT_EQ(Listed().front(), "50") << "a podium line is shown at once";
    m_state.OnResultLine("[PODIUM]" + ResultPayload(60, "00:30:00", 2));
    EXPECT_EQ(m_state.InfoMode(), INFO_PODIUM) << "and so is a special list";
    EXPECT_EQ(NumberOf(&m_state.SpecialList().Slot(0)), "60");

    // The clock moves 50 ms past the 5000 ms delay, but time alone releases nothing: the flush has
    // to be called. Listing the held results then also takes the display from the podium back to
    // the results.
    m_clock.Advance(5050);
    m_state.FlushDelayedResults(FLUSH_DUE);
    EXPECT_EQ(m_state.Results().Count(), 9 + 2) << "the queued results come after the podium";
    EXPECT_EQ(Listed().back(), "2");
    EXPECT_EQ(m_state.InfoMode(), INFO_RESULTS);
}

TEST_F(ReceivedLinesTest, ClearLineEmptiesTheListTheSpecialListAndTheSponsor) {
    m_state.OnResultLine(ResultLine(1, "00:10:00"));
    m_state.OnResultLine("[STAYERS]" + ResultPayload(2, "00:10:00", 2));
    // Earlier calls are dropped so that those checked below can only come from the clear line.
    m_host.Forget();
    m_state.OnResultLine("CLR");
    EXPECT_TRUE(Listed().empty());
    EXPECT_TRUE(m_state.SpecialList().Slot(0).Empty());
    EXPECT_EQ(m_state.SpecialList().Title(), "[STAYERS]") << "the title is never reset";
    EXPECT_TRUE(m_host.Saw("HideList"));
    EXPECT_TRUE(m_host.Saw("Repaint(erase)"));
    EXPECT_TRUE(m_host.Saw("ReleaseSponsorImage"));
}

// Clearing through the method empties the list as "CLR" does, but the release of the sponsor image
// belongs to the received line alone.
TEST_F(ReceivedLinesTest, ClearListKeepsTheSponsor) {
    m_state.OnResultLine(ResultLine(1, "00:10:00"));
    m_host.Forget();
    m_state.ClearList();
    EXPECT_TRUE(Listed().empty());
    EXPECT_FALSE(m_host.Saw("ReleaseSponsorImage"));
}

TEST_F(ReceivedLinesTest, ClearLineClearsOnlyTheStateThatReceivesIt) {
    RecordingDisplayHost otherHost;
    // Both states work on the same parts and differ in their host and list, so this shows that a
    // clear does not travel through what they share.
    CDisplayState other(otherHost, m_parts);
    other.OnResultLine(ResultLine(1, "00:10:00"));
    m_state.OnResultLine(ResultLine(2, "00:10:00"));
    m_state.OnResultLine("CLR all now");
    EXPECT_TRUE(Listed().empty()) << "text after the three letters does not matter";
    EXPECT_EQ(other.Results().Count(), 1);
    EXPECT_FALSE(otherHost.Saw("ReleaseSponsorImage"));
    other.OnResultLine("CL");
    EXPECT_EQ(other.Results().Count(), 1) << "\"CL\" is no clear line";
}

// The same bib comes three times: new, repeated unchanged, then with another time and status 1.
// The filter is consulted for each before the list is searched, hence its message in front of
// every decision. The whole log is compared, so any added or reordered message breaks this test.
TEST_F(ReceivedLinesTest, DecisionsAreLoggedAtLevel100) {
    const std::string kFilterLine = "Filter: Got detection for race [10KM], source [20], pass 1";
    m_parts.settings.Update([](SettingsValues& values) { values.logLevel = 100; });
    m_state.OnResultLine(ResultLine(1, "00:10:00"));
    m_state.OnResultLine(ResultLine(1, "00:10:00"));
    m_state.OnResultLine(ResultLine(1, "00:09:59", 1));
    EXPECT_EQ(
        LogMessages(m_sandbox.LogPath()),
        (std::vector<std::string>{kFilterLine, "Handling new result",
                                  "Adding result. Before adding result, we had 0 items in list", kFilterLine,
                                  "Duplicate result found", kFilterLine, "Runner Time correction result"}));
    // The correction replaced the time in the existing row, 00:10:00 becoming 00:09:59, and no
    // second row was added.
    EXPECT_EQ(FindTag(m_state.Results().Item(0), "TIME", ""), "00:09:59");
}

} // namespace
