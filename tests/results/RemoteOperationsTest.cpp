// What the operator's remote adds to the display state: choosing a screen as the dialog does,
// holding it while results arrive, and a message for some seconds.
#include <gtest/gtest.h>

#include "support/DisplayStateFixture.h"
#include "support/ResultRecords.h"

namespace {

class RemoteOperationsTest : public DisplayStateFixture {
protected:
    // The line carries two races, so race screens exist for INFO_RACE_BASE and INFO_RACE_BASE + 1,
    // and INFO_RACE_BASE + 2 is the first one out of range.
    RemoteOperationsTest() { m_state.OnInfoLine("NFO:8 10KM\\00:12:30\\5KM\\00:20:00"); }
};

// A refused mode returns false, leaves the screen as it was and does not touch the dialog's
// selection.
TEST_F(RemoteOperationsTest, ChoosesTheScreensTheDialogOffersAndSelectsThemThere) {
    struct Case {
        int mode;
        bool offered;
    };
    const Case cases[] = {
        {INFO_PODIUM, true},  {INFO_DATE_TIME, true},      {INFO_ALL_RACES, true}, {INFO_RACE_BASE + 1, true},
        {INFO_RESULTS, true}, {INFO_RACE_BASE + 2, false}, {INFO_TIMING, false},   {0, false},
        {-5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // The state carries over between cases, so a refused mode is compared with whatever the
        // case before it left showing.
        const int before = m_state.InfoMode();
        m_host.Forget();
        EXPECT_EQ(m_state.ChooseInfoMode(c.mode), c.offered);
        EXPECT_EQ(m_state.InfoMode(), c.offered ? c.mode : before);
        EXPECT_EQ(m_host.Saw("SelectInformationChoice(" + std::to_string(c.mode) + ")"), c.offered);
    }
}

// A hold blocks only the switch of screen, not the intake. The state remembers that results came
// in meanwhile and makes the switch on release; without any, release changes nothing.
TEST_F(RemoteOperationsTest, AHeldScreenStaysWhileResultsArriveAndTheListReturnsOnRelease) {
    m_state.ChooseInfoMode(INFO_PODIUM);
    m_state.SetHold(true);
    m_state.OnResultLine(ResultLine(5, "00:39:00"));
    m_state.OnResultLine(ResultLine(6, "00:39:30"));
    EXPECT_EQ(m_state.InfoMode(), INFO_PODIUM);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"5", "6"})) << "held results still join the list";

    m_host.Forget();
    m_state.SetHold(false);
    EXPECT_EQ(m_state.InfoMode(), INFO_RESULTS);
    // The return to the list is passed on to the dialog too, so its selection matches what is
    // shown.
    EXPECT_TRUE(m_host.Saw("SelectInformationChoice(1)"));

    // Released without news in between, the chosen screen stays.
    m_state.ChooseInfoMode(INFO_ALL_RACES);
    // The hold is taken and released with no line in between, so there is no pending switch to
    // carry out.
    m_state.SetHold(true);
    m_state.SetHold(false);
    EXPECT_EQ(m_state.InfoMode(), INFO_ALL_RACES);
    // Not held, a result brings the list back as it always did.
    m_state.OnResultLine(ResultLine(7, "00:40:00"));
    EXPECT_EQ(m_state.InfoMode(), INFO_RESULTS);
}

// The message ends on a timer tick, not by itself: at 29,999 ms one millisecond is left and the
// tick keeps it, and at exactly 30,000 ms the next tick removes it.
TEST_F(RemoteOperationsTest, AMessageShowsForItsSecondsAndGoesAtTheTickAfter) {
    int changes = 0;
    const CSubscription observing = m_state.ObserveChanges([&] { ++changes; });
    m_state.ShowMessage("Remise des prix \xE0 12 h 00", 30);
    EXPECT_EQ(m_state.Message(), "Remise des prix \xE0 12 h 00");
    EXPECT_EQ(m_state.MessageRemainingMs(), 30000);
    EXPECT_GT(changes, 0) << "the web pages redraw";

    m_clock.Advance(29999);
    m_state.OnLinkTimer();
    EXPECT_FALSE(m_state.Message().empty()) << "29.999 s is not yet over";
    m_clock.Advance(1);
    // The count restarts here so that only the notification for the message's removal can satisfy
    // the last check.
    changes = 0;
    m_state.OnLinkTimer();
    EXPECT_TRUE(m_state.Message().empty());
    EXPECT_EQ(m_state.MessageRemainingMs(), 0);
    EXPECT_GT(changes, 0);

    struct Case {
        const char* name;
        std::string text;
        int seconds;
        std::string shown;
        std::int64_t remainingMs;
    };
    const Case cases[] = {
        {"no time counts as a second", "A", 0, "A", 1000},
        {"at most an hour", "B", 99999, "B", 3600000},
        {"cut to its longest", std::string(300, 'x'), 10, std::string(CDisplayState::kMaxMessageBytes, 'x'),
         10000},
        {"an empty text takes it away", "", 10, "", 0},
    };
    // The clock stands still in this loop, so the remaining time is the full time granted: 0 s is
    // raised to 1000 ms and 99999 s is cut to 3,600,000 ms. Each call replaces the message before
    // it and its time, and an empty text leaves 0 ms whatever seconds come with it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_state.ShowMessage(c.text, c.seconds);
        EXPECT_EQ(m_state.Message(), c.shown);
        EXPECT_EQ(m_state.MessageRemainingMs(), c.remainingMs);
    }
}

} // namespace
