// Podium lines and special lists: their rows, slots, modes and logs.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/DisplayStateFixture.h"
#include "support/LogMessages.h"
#include "support/ResultRecords.h"

namespace {

// Adds to the shared display fixture a reader for the special list's slots and a builder for the
// entries of a special list line.
class PodiumTest : public DisplayStateFixture {
protected:
    // Empty slots are skipped, so a gap does not show in the result: slots 0 and 2 filled read as
    // two numbers in a row. Tests that care about the gap look at the slot itself as well.
    std::vector<std::string> SlotNumbers() const {
        std::vector<std::string> numbers;
        for (const TagList& slot : m_state.SpecialList().Slots()) {
            if (!slot.Empty()) {
                numbers.push_back(FindTag(&slot, "NUMBER", ""));
            }
        }
        return numbers;
    }
    // The \xA7 separator goes before each entry except the first, so there is no trailing one that
    // would count as an empty entry. The entries are bare payloads without the "RES:1 " prefix,
    // numbered upwards from firstNumber.
    static std::string Entries(int count, int firstNumber = 1) {
        std::string entries;
        for (int i = 0; i < count; ++i) {
            entries += (i ? "\xA7" : "") + ResultPayload(firstNumber + i, "00:30:00", 2);
        }
        return entries;
    }
};

TEST_F(PodiumTest, PodiumLinesFillTheRowsLinesMinusOneAtMost) {
    // Bib 77 is listed first so that the test sees it go: POD:0 empties the list before it
    // reserves its rows.
    m_state.OnResultLine(ResultLine(77, "00:10:00"));
    for (int place = 0; place <= 9; ++place) {
        m_state.OnResultLine(PodiumLine(place, 100 + place));
    }
    EXPECT_EQ(Listed(),
              (std::vector<std::string>{"100", "101", "102", "103", "104", "105", "106", "107", "108"}))
        << "POD:9 is dropped: 9 + 2 > 10";
    // A podium row keeps its command in the CMD tag, which is how the row for place 0 is
    // recognised here.
    EXPECT_EQ(FindTag(m_state.Results().Item(0), "CMD", ""), "POD:0");
}

// The place is a zero-based row index. With two results listed, POD:2 equals the count and is
// appended; with one listed it would leave a hole at row 1 and is dropped. Only POD:0 may start a
// block on an empty list, and its rows still waiting for a runner read "-".
TEST_F(PodiumTest, PlacesOutsideTheBlock) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"POD:3 on an empty list is dropped", {PodiumLine(3, 3)}, {}},
        {"POD:0 on an empty list reserves Lines - 1 rows",
         {PodiumLine(0, 1)},
         {"1", "-", "-", "-", "-", "-", "-", "-", "-"}},
        {"a place right after the list is appended",
         {ResultLine(1, "00:10:00"), ResultLine(2, "00:10:00"), PodiumLine(2, 30)},
         {"1", "2", "30"}},
        {"a place beyond the list end is dropped", {ResultLine(1, "00:10:00"), PodiumLine(2, 30)}, {"1"}},
        {"a negative place is dropped",
         {ResultLine(1, "00:10:00"), "POD:-1" + ResultPayload(5, "0", 2)},
         {"1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one state, and a row left from the case before would change which places
        // count as inside the list.
        m_state.ClearList();
        for (const std::string& line : c.lines) {
            m_state.OnResultLine(line);
        }
        EXPECT_EQ(Listed(), c.rows);
    }
}

TEST_F(PodiumTest, PodiumLineKeepsTheModeAndIsLogged) {
    // The decisions checked below are logged at level 100, so the level has to be raised before
    // the line comes in.
    m_parts.settings.Update([](SettingsValues& values) { values.logLevel = 100; });
    m_state.SetInfoMode(INFO_DATE_TIME);
    m_state.OnResultLine(PodiumLine(0, 1));
    EXPECT_EQ(m_state.InfoMode(), INFO_DATE_TIME) << "a podium line does not switch to the results";
    const std::vector<std::string> log = LogMessages(m_sandbox.LogPath());
    // Only the first and last messages are compared, so others may be logged between them. The
    // size check keeps both from being the same message and stops before front() is called on an
    // empty log.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log.front(), "Clearing list due to POD:0 result");
    EXPECT_EQ(log.back(), "Dealing with POD: result: [POD:0]");

    m_state.OnResultLine(ResultLine(5, "00:10:00"));
    EXPECT_EQ(m_state.InfoMode(), INFO_RESULTS) << "a new result does";
}

TEST_F(PodiumTest, SpecialListsFillTheirSlots) {
    struct Case {
        const char* name;
        std::string line;
        std::vector<std::string> slots;
        int firstEmptySlot;
    };
    // The first entry of a [PODIUM+] line has to be a full result line, hence the prefix; the
    // entries after it may be bare payloads.
    const std::string first = "RES:1 " + ResultPayload(1, "00:30:00", 2);
    const Case cases[] = {
        {"[PODIUM] takes every entry", "[PODIUM]" + Entries(3), {"1", "2", "3"}, 3},
        {"an empty [PODIUM] entry uses a slot",
         "[PODIUM]" + ResultPayload(1, "0", 2) + "\xA7\xA7" + ResultPayload(3, "0", 2),
         {"1", "3"},
         1},
        {"[STAYERS] like [PODIUM]", "[STAYERS]" + Entries(2), {"1", "2"}, 2},
        {"[PODIUM+] skips empty entries",
         "[PODIUM+]" + first + "\xA7\xA7" + ResultPayload(3, "0", 2),
         {"1", "3"},
         2},
    };
    // The list is not cleared between cases, so each line must also replace what the last one
    // left. The second case fills slots 0 and 2; [STAYERS] with two entries must then leave slot 2
    // empty again.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_state.OnResultLine(c.line);
        EXPECT_EQ(SlotNumbers(), c.slots);
        // This tells the two kinds of list apart: both read as "1", "3", but [PODIUM] leaves the
        // gap at slot 1, while [PODIUM+] closes it and has its first free slot at 2.
        EXPECT_TRUE(m_state.SpecialList().Slot(c.firstEmptySlot).Empty());
        EXPECT_EQ(m_state.SpecialList().Title(), c.line.substr(0, c.line.find(']') + 1));
    }
}

// The surplus is cut from the end: of bibs 1 to 150, the first 101 stay in order and 102 onwards
// are ignored.
TEST_F(PodiumTest, SpecialListTakesAtMost101Entries) {
    m_state.OnResultLine("[PODIUM]" + Entries(150));
    const std::vector<std::string> slots = SlotNumbers();
    ASSERT_EQ(slots.size(), 101u);
    EXPECT_EQ(slots.back(), "101");
}

TEST_F(PodiumTest, PodiumPlusWhoseFirstEntryIsNoResultKeepsTheEntries) {
    m_state.OnResultLine("[PODIUM]" + Entries(2));
    // The [PODIUM] line has already switched to the podium, and choosing the current mode again
    // makes no host calls. Going back to the results first lets the switch caused by the next line
    // be seen.
    m_state.SetInfoMode(INFO_RESULTS);
    m_host.Forget();
    m_state.OnResultLine("[PODIUM+]" + Entries(3, 50)); // a bare payload is no result line
    // The rejected line still changes the title and the mode; only the slots keep the entries of
    // the earlier list.
    EXPECT_EQ(SlotNumbers(), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(m_state.SpecialList().Title(), "[PODIUM+]");
    EXPECT_EQ(m_state.InfoMode(), INFO_PODIUM);
    EXPECT_EQ(m_host.calls, (std::vector<std::string>{"HideList", "StartRefreshTimer", "Repaint(erase)",
                                                      "SelectInformationChoice(3)", "Repaint"}));
}

TEST_F(PodiumTest, PodiumChosenBeforeAnySpecialListShowsAnEmptyPodiumPlus) {
    m_state.SetInfoMode(INFO_PODIUM);
    EXPECT_EQ(m_state.SpecialList().Title(), "[PODIUM+]");
    EXPECT_TRUE(SlotNumbers().empty());
    EXPECT_TRUE(m_host.Saw("StartRefreshTimer"));
}

// The cases run in sequence, each starting from the mode the one before left. Repeating a mode
// calls nothing on the host, and 0 or a negative mode is refused, leaving the race screen as it
// was. The result listed at the start is what lets the return to the results show the list.
TEST_F(PodiumTest, InformationModes) {
    m_state.OnResultLine(ResultLine(1, "00:10:00"));
    struct Case {
        int mode;
        std::vector<std::string> calls;
        int expectedMode;
    };
    const Case cases[] = {
        {INFO_ALL_RACES, {"HideList", "StartRefreshTimer", "Repaint(erase)"}, INFO_ALL_RACES},
        {INFO_ALL_RACES, {}, INFO_ALL_RACES},
        {INFO_RACE_BASE + 1, {"HideList", "StartRefreshTimer", "Repaint(erase)"}, INFO_RACE_BASE + 1},
        {0, {}, INFO_RACE_BASE + 1},
        {-4, {}, INFO_RACE_BASE + 1},
        {INFO_RESULTS, {"ShowList", "StopRefreshTimer", "Repaint(erase)"}, INFO_RESULTS},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        m_host.Forget();
        m_state.SetInfoMode(c.mode);
        EXPECT_EQ(m_host.calls, c.calls);
        EXPECT_EQ(m_state.InfoMode(), c.expectedMode);
    }
    m_state.ClearList();
    m_state.SetInfoMode(INFO_DATE_TIME);
    m_host.Forget();
    m_state.SetInfoMode(INFO_RESULTS);
    EXPECT_FALSE(m_host.Saw("ShowList")) << "an empty list stays hidden";
}

} // namespace
