// The result list: duplicates and corrections, purges, the visible rows and their timers.
#include <string>

#include <gtest/gtest.h>

#include "support/DisplayStateFixture.h"
#include "support/ResultRecords.h"

namespace {

// Feeds result records to a display state of ten rows and checks what its list does with them:
// which records are dropped, put in place of an older one or added, when old items go, and which
// row is on top. The steps of a test share one state, host and settings, so a test clears the
// list, the host's record or the log before the step it wants to judge. The last class also
// subscribes to the list and turns its changes into text, so that their order and identifiers can
// be compared.
std::string TimeOf(const TagList* tags) {
    return FindTag(tags, "TIME", "<blank>");
}

class ResultListTest : public DisplayStateFixture {
protected:
    void SetLogLevel(int level) {
        m_parts.settings.Update([level](SettingsValues& values) { values.logLevel = level; });
    }
    std::string LogText() const { return ReadFileText(m_sandbox.LogPath()); }
    // Numbers run upwards from firstNumber and share one time, so the records of one call differ
    // from each other by number and none is taken for a duplicate of another. Status 2 is the one
    // the cases below use for a plain result, not a correction.
    void AddResults(int count, int firstNumber = 1) {
        for (int i = 0; i < count; ++i) {
            m_state.HandleTagList(MakeResult(firstNumber + i, "00:10:00"), 2);
        }
    }
    const CResultList& List() const { return m_state.Results(); }
};

TEST_F(ResultListTest, DuplicatesAndCorrections) {
    struct Case {
        const char* name;
        int number;
        const char* time;
        int status;
        int expectedCount;
        const char* expectedLog;
    };
    // Each case meets the list holding results 1 to 3, all at 00:10:00.
    const Case cases[] = {
        {"the same result again is dropped", 3, "00:10:00", 2, 3, "Duplicate result found"},
        {"a correction replaces its line in place", 2, "00:09:58", 1, 3, "Runner Time correction result"},
        {"a new time with another status is a new line", 2, "00:09:58", 2, 4, "Handling new result"},
        {"a correction that finds nothing is added", 9, "00:09:58", 1, 4, "Handling new result"},
        {"a correction equal to its line is dropped", 2, "00:10:00", 3, 3, "Duplicate result found"},
    };
    // The cases tell the outcomes apart by their log text as well as by the count, so the level
    // has to be up before the first record is handled.
    SetLogLevel(100);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_state.ClearList();
        AddResults(3);
        // The three setup records log "Handling new result" too. Without removing the file here,
        // the cases expecting that text would pass whatever the record under test did.
        std::filesystem::remove(m_sandbox.LogPath());
        m_state.HandleTagList(MakeResult(c.number, c.time), c.status);
        EXPECT_EQ(List().Count(), c.expectedCount);
        EXPECT_NE(LogText().find(c.expectedLog), std::string::npos) << LogText();
    }
    // The correction case: the line of result 2 (index 1) carries the new time.
    m_state.ClearList();
    AddResults(3);
    m_state.HandleTagList(MakeResult(2, "00:09:58"), 1);
    EXPECT_EQ(TimeOf(List().Item(1)), "00:09:58");
    // Result 3 still sits at index 2, so the correction took the old line's place and was not
    // removed and appended again.
    EXPECT_EQ(NumberOf(List().Item(2)), "3");
}

TEST_F(ResultListTest, SearchesReachTheTenNewestItemsOnly) {
    m_state.HandleTagList(MakeResult(1, "00:10:00"), 2);
    AddResults(9, 100); // result 1 is now the 10th newest
    m_state.HandleTagList(MakeResult(1, "00:10:00"), 2);
    EXPECT_EQ(List().Count(), 10) << "within the 10 newest: a duplicate";

    AddResults(1, 200); // result 1 is now the 11th newest
    // Result 1 is at index 0 of 11 items, one beyond the ten searched, so the correction finds no
    // line and becomes item 12. The old line keeps its time.
    m_state.HandleTagList(MakeResult(1, "00:09:00"), 1);
    EXPECT_EQ(List().Count(), 12) << "a correction too far back is added";
    EXPECT_EQ(TimeOf(List().Item(0)), "00:10:00");
    // Number 200 is the second newest of 12 items and is dropped. Result 1 at 00:10:00 is found
    // nowhere in reach, as the newer line of that number has 00:09:00, so it is added. Both
    // outcomes together give 13.
    m_state.HandleTagList(MakeResult(200, "00:10:00"), 2);
    m_state.HandleTagList(MakeResult(1, "00:10:00"), 2);
    EXPECT_EQ(List().Count(), 13) << "a duplicate beyond the 10 newest is added again";
}

TEST_F(ResultListTest, SearchesReadTheFirstPairOfAKeyword) {
    // An extra of the line may carry a fixed keyword's name; it comes before the fixed pair.
    const auto withExtraTime = [](const std::string& extra, const std::string& time) {
        auto tags = MakeResult(1, time);
        auto record = std::make_unique<TagList>();
        // The extra pair has to go in before the copied ones, because a lookup that takes the
        // first match then sees "x" or "y" and not the real time.
        record->Append("TIME", extra);
        for (const TagList::Tag tag : *tags) {
            record->Append(tag.keyword, tag.value);
        }
        return record;
    };
    m_state.HandleTagList(withExtraTime("x", "00:10:00"), 2);
    m_state.HandleTagList(withExtraTime("x", "00:09:00"), 2);
    EXPECT_EQ(List().Count(), 1) << "the first TIME values are equal: a duplicate";
    // The fixed time equals that of the first record here, so only the extra value in front can
    // make this a new result.
    m_state.HandleTagList(withExtraTime("y", "00:10:00"), 2);
    EXPECT_EQ(List().Count(), 2) << "the first TIME values differ: a new result";
}

TEST_F(ResultListTest, BlankItemsNeverMatch) {
    m_state.AddTagList(nullptr);
    // The list now holds a null item, which the search for this empty record has to pass over.
    // Neither a null item nor missing keywords may count as equal, or the count would stay at 1.
    m_state.HandleTagList(std::make_unique<TagList>(), 2);
    EXPECT_EQ(List().Count(), 2);
    EXPECT_EQ(List().Item(0), nullptr);
    EXPECT_NE(List().Item(1), nullptr);
}

TEST_F(ResultListTest, PurgeDropsTheOldest3000Items) {
    // At this level the 5001 additions write nothing, as the check for an empty log shows, so what
    // the log holds afterwards comes from the last addition.
    SetLogLevel(25);
    for (int i = 0; i < 5001; ++i) {
        m_state.AddTagList(MakeResult(i, "00:10:00"));
    }
    EXPECT_EQ(List().Count(), 5001);
    EXPECT_EQ(LogText(), "");
    // The list holds 5001 items, numbers 0 to 5000. Adding one more drops 3000 of them, which
    // leaves 2001 and the new one: 2002 items, from number 3000 to 5001.
    m_state.AddTagList(MakeResult(5001, "00:10:00"));
    ASSERT_EQ(List().Count(), 2002);
    EXPECT_EQ(NumberOf(List().Item(0)), "3000");
    EXPECT_EQ(NumberOf(List().Item(2001)), "5001");
    EXPECT_EQ(List().TopIndex(), 2002 - 10);
    const std::string log = LogText();
    // The line end is part of the search text. Without it the "content done" line alone would
    // satisfy this check.
    EXPECT_NE(log.find(" : Purge resultList window content\n"), std::string::npos) << log;
    EXPECT_NE(log.find(" : Purge resultList window content done\n"), std::string::npos) << log;
}

TEST_F(ResultListTest, FirstVisibleItemShowsTheNewestRows) {
    struct Case {
        int items;
        int expectedTop;
    };
    // The top index is the item count less the ten rows, but not below 0: 12 items give 2, while 3
    // or 10 items fit and give 0.
    const Case cases[] = {{3, 0}, {10, 0}, {12, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.items);
        m_state.ClearList();
        AddResults(c.items);
        EXPECT_EQ(List().TopIndex(), c.expectedTop);
    }
}

TEST_F(ResultListTest, ShowsTheListOnAdditionOnlyInResultsMode) {
    m_state.SetInfoMode(INFO_DATE_TIME);
    // Drops the calls recorded so far, so that the mode switch itself can't be mistaken for an
    // effect of the addition.
    m_host.Forget();
    m_state.AddTagList(MakeResult(1, "00:10:00"));
    EXPECT_FALSE(m_host.Saw("ShowList"));
    EXPECT_GT(m_host.listChanges, 0);

    m_host.Forget();
    m_state.HandleTagList(MakeResult(2, "00:10:00"), 2);
    EXPECT_TRUE(m_host.Saw("SelectInformationChoice(1)")) << "a new result brings the results back";
    EXPECT_TRUE(m_host.Saw("ShowList"));
    EXPECT_EQ(m_state.InfoMode(), INFO_RESULTS);
}

TEST_F(ResultListTest, ScrolledBackListReturnsToTheNewestRowsOnTheTimer) {
    AddResults(30);
    // With 30 items and ten rows the newest rows start at index 20, so going back 12 gives 8.
    m_state.ScrollList(-12);
    EXPECT_EQ(List().TopIndex(), 8);
    m_state.ScrollList(-100);
    EXPECT_EQ(List().TopIndex(), 0) << "scrolling stops at the first item";

    SetLogLevel(75);
    // The log text gives the top index from before the move, 0, while the list itself is already
    // back at 20.
    m_state.OnEndOfListTimer();
    EXPECT_EQ(List().TopIndex(), 20);
    EXPECT_NE(
        LogText().find("List was not set at bottom. 30 items in list, 10 lines, first index displayed was 0"),
        std::string::npos)
        << LogText();
    m_state.ScrollList(5);
    EXPECT_EQ(List().TopIndex(), 20) << "scrolling stops at the newest rows";
}

TEST_F(ResultListTest, AltHeldOverTheWindowHoldsTheList) {
    AddResults(12);
    m_state.ScrollList(-2);
    m_host.altHeld = true;
    // Numbers from 100 can't match results 1 to 12, so three items are really added while the key
    // is held.
    AddResults(3, 100);
    EXPECT_EQ(List().Count(), 15);
    EXPECT_EQ(List().TopIndex(), 0) << "no scrolling on addition";
    m_state.OnEndOfListTimer();
    EXPECT_EQ(List().TopIndex(), 0) << "no scrolling by the timer";

    m_host.altHeld = false;
    m_state.OnEndOfListTimer();
    // Once the key is up, the next timer call catches up with the additions as well: 15 items less
    // ten rows is 5.
    EXPECT_EQ(List().TopIndex(), 5);
}

TEST_F(ResultListTest, TimerLeavesTheListWhereItIsWhenTheSettingIsOff) {
    AddResults(12);
    m_state.ScrollList(-2);
    m_parts.settings.Update([](SettingsValues& values) { values.displayAlwaysEndOfList = false; });
    m_state.OnEndOfListTimer();
    EXPECT_EQ(List().TopIndex(), 0);
}

TEST_F(ResultListTest, SettingsTimerTakesOverEditedSettings) {
    WriteFileText(m_sandbox.IniPath(), "[Settings]\nLogLevel=75\nBDisplayAlwaysEndOfList=0\n");
    m_state.OnSettingsTimer();
    EXPECT_EQ(m_parts.settings.Values().logLevel, 75);
    EXPECT_FALSE(m_parts.settings.Values().displayAlwaysEndOfList);

    // An empty file holds neither key. Both values must stay as the first read left them and not
    // fall back to defaults.
    WriteFileText(m_sandbox.IniPath(), "");
    m_state.OnSettingsTimer();
    EXPECT_EQ(m_parts.settings.Values().logLevel, 75) << "a missing key keeps the current value";
    EXPECT_FALSE(m_parts.settings.Values().displayAlwaysEndOfList);
}

TEST_F(ResultListTest, ALineCountBelowOneCountsAsOne) {
    m_state.SetLines(0);
    AddResults(3);
    EXPECT_EQ(m_state.Lines(), 1);
    EXPECT_EQ(List().TopIndex(), 2) << "the newest item stays in view";
}

TEST_F(ResultListTest, ClearListEmptiesAndHidesTheList) {
    AddResults(4);
    m_host.Forget();
    m_state.ClearList();
    EXPECT_EQ(List().Count(), 0);
    EXPECT_EQ(List().TopIndex(), 0);
    EXPECT_TRUE(m_host.Saw("HideList"));
    EXPECT_TRUE(m_host.Saw("Repaint(erase)"));
}

} // namespace

// Whoever follows the list (the results feed) hears each change of its items in order, and tells
// items apart by identifiers that survive a replacement and the shifts of a purge.
class ListChangesTest : public ResultListTest {
protected:
    // Writes a change as "kind:details" while the call lasts, so that nothing depends on the
    // record afterwards. An added result 7 with identifier 1 becomes "0:1=7@00:10:00", a purge
    // "2:3000" and a cleared list "3:".
    void OnListChange(const CListChange& change) {
        std::string text = std::to_string(static_cast<int>(change.kind)) + ":";
        if (change.kind == ListChangeKind::Appended || change.kind == ListChangeKind::Replaced) {
            text += std::to_string(change.id) + "=" + NumberOf(change.record) + "@" + TimeOf(change.record);
        } else if (change.kind == ListChangeKind::DroppedOldest) {
            text += std::to_string(change.count);
        }
        changes.push_back(text);
    }

    // Declared before the subscription, so it exists when the first change can arrive and is
    // destroyed after the subscription whose callback writes to it.
    std::vector<std::string> changes;
    CSubscription m_listening =
        m_state.ObserveListChanges([this](const CListChange& change) { OnListChange(change); });
};

TEST_F(ListChangesTest, TellsEachChangeAsItHappens) {
    // These must equal the numeric values of the ListChangeKind enumerators, as OnListChange
    // writes the kind as a number.
    constexpr int kAppended = 0, kReplaced = 1, kDropped = 2, kCleared = 3;
    auto change = [](int kind, const std::string& rest = "") { return std::to_string(kind) + ":" + rest; };
    AddResults(2, 7);
    m_state.HandleTagList(MakeResult(8, "00:10:00"), 2);
    m_state.HandleTagList(MakeResult(7, "00:09:58"), 1);
    m_state.OnResultLine("CLR");
    m_state.OnResultLine("CLR");
    m_state.HandlePodiumLine(MakeResult(4, "00:30:00"), "POD:0");
    // Takes at most four entries, so that too few changes fail the comparison instead of reading
    // past the end.
    const std::vector<std::string> first(changes.begin(),
                                         changes.begin() + std::min<size_t>(4, changes.size()));
    EXPECT_EQ(first, (std::vector<std::string>{
                         change(kAppended, "1=7@00:10:00"),
                         change(kAppended, "2=8@00:10:00"),
                         change(kReplaced, "1=7@00:09:58"),
                         change(kCleared),
                     }))
        << "a duplicate changes nothing, nor does clearing an empty list";
    // Then nine blank rows, and the podium entry in the first of them.
    ASSERT_EQ(changes.size(), 4u + 10u);
    // The first blank row gets identifier 3 although the list was cleared: identifiers go on
    // counting after 1 and 2. The podium entry then replaces that row and keeps its 3.
    EXPECT_EQ(changes[4], change(kAppended, "3=<blank>@<blank>"));
    EXPECT_EQ(changes.back(), change(kReplaced, "3=4@00:30:00"));

    m_state.ClearList();
    changes.clear();
    AddResults(5002);
    // Entries 0 to 5000 are the first 5001 additions. The purge comes next, ahead of the addition
    // that set it off, so a follower drops the old items before it hears of the new one.
    EXPECT_EQ(changes[5001], change(kDropped, "3000"));
    // The 2002 items left have consecutive identifiers, so first and last are 2001 apart. An index
    // past the end gives 0.
    EXPECT_EQ(List().ItemId(0), List().ItemId(List().Count() - 1) - 2001);
    EXPECT_EQ(List().ItemId(List().Count()), 0u);
}
