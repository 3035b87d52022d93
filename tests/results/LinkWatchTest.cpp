// Whether the link is live, silent or lost, its texts, and when the window is told.
#include "results/LinkWatch.h"

#include <gtest/gtest.h>

#include "intake/WindowMessages.h"
#include "results/DisplayState.h"
#include "support/FakeClock.h"
#include "support/LanguageScope.h"
#include "support/RecordingDisplayHost.h"
#include "support/ResultRecords.h"
#include "support/StateParts.h"
#include "support/TimeZoneScope.h"

namespace {

// Friday 18 December 2026, 14:30:15 UTC.
constexpr std::int64_t kStart = 1797604215;
constexpr std::int64_t kMinute = 60 * 1000;

class LinkWatchTest : public ::testing::Test {
protected:
    FakeClock clock{kStart};
    TimeZoneScope utc{"UTC"};
};

TEST_F(LinkWatchTest, ContactIsALineOrTheLinkComingOrGoing) {
    CLinkWatch watch;
    watch.SetSilenceMinutes(5);
    const CLinkStatus liveNow{};
    // Before any connection the results cannot be current: lost since the program started.
    EXPECT_EQ(watch.Status(), (CLinkStatus{LinkFreshness::Lost, kStart}));

    clock.Advance(10'000);
    watch.OnConnectionState(CONNECTION_CONNECTED);
    EXPECT_EQ(watch.Status(), liveNow);
    // Connected and silent since the connection came up, counted strictly after five minutes.
    clock.Advance(5 * kMinute);
    EXPECT_EQ(watch.Status(), liveNow);
    clock.Advance(1);
    EXPECT_EQ(watch.Status(), (CLinkStatus{LinkFreshness::Silent, kStart + 10}));

    watch.OnLine();
    EXPECT_EQ(watch.Status(), liveNow);
    const std::int64_t lastLine = WallClockNow().seconds;

    // Lost at once when the link goes, since the moment it went; reconnection attempts that fail
    // again and again do not move that moment.
    clock.Advance(2000);
    watch.OnConnectionState(CONNECTION_NOT_CONNECTED);
    EXPECT_EQ(watch.Status(), (CLinkStatus{LinkFreshness::Lost, lastLine + 2}));
    for (int attempt = 0; attempt < 3; ++attempt) {
        clock.Advance(10'000);
        watch.OnConnectionState(CONNECTION_CONNECTING);
        watch.OnConnectionState(CONNECTION_NOT_CONNECTED);
    }
    EXPECT_EQ(watch.Status(), (CLinkStatus{LinkFreshness::Lost, lastLine + 2}));
}

TEST_F(LinkWatchTest, TheSilenceIsAtLeastAMinute) {
    CLinkWatch watch;
    watch.OnConnectionState(CONNECTION_CONNECTED);
    watch.SetSilenceMinutes(0);
    clock.Advance(kMinute);
    EXPECT_EQ(watch.Status().freshness, LinkFreshness::Live);
    clock.Advance(1);
    EXPECT_EQ(watch.Status().freshness, LinkFreshness::Silent);
}

TEST_F(LinkWatchTest, TheTextsNameTheLastContactInLocalTime) {
    const struct {
        Language language;
        CLinkStatus status;
        const char* text;
    } cases[] = {
        {Language::English,
         {LinkFreshness::Lost, kStart},
         "no contact with the timing software since 14:30:15"},
        {Language::French,
         {LinkFreshness::Lost, kStart},
         "aucun contact avec le logiciel de chronom\xE9trage depuis 14:30:15"},
        {Language::English,
         {LinkFreshness::Silent, kStart + 3600},
         "no line from the timing software since 15:30:15"},
        {Language::French,
         {LinkFreshness::Silent, kStart},
         "aucune ligne du logiciel de chronom\xE9trage depuis 14:30:15"},
        {Language::English, {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        LanguageScope language(c.language);
        EXPECT_EQ(LinkStatusText(c.status), c.text);
    }
    TimeZoneScope paris("Europe/Paris");
    LanguageScope english(Language::English);
    EXPECT_EQ(LinkStatusText({LinkFreshness::Lost, kStart}),
              "no contact with the timing software since 15:30:15");
}

TEST_F(LinkWatchTest, TheDisplayStateTellsItsWindowOnlyWhenTheStatusChanges) {
    RecordingDisplayHost host;
    StateParts parts;
    CDisplayState state(host, parts);
    state.SetSilenceMinutes(2);
    state.OnConnectionState(CONNECTION_CONNECTED);
    EXPECT_EQ(state.LinkStatus().freshness, LinkFreshness::Live);
    EXPECT_TRUE(host.Saw("LinkStatusChanged"));

    // Lines and ticks of a live link say nothing; the tick after the silence does, once.
    host.Forget();
    state.OnResultLine(ResultLine(42, "00:31:40"));
    state.OnInfoLine("NFO:30 hello");
    clock.Advance(2 * kMinute);
    state.OnLinkTimer();
    EXPECT_FALSE(host.Saw("LinkStatusChanged"));
    clock.Advance(1);
    state.OnLinkTimer();
    state.OnLinkTimer();
    EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), "LinkStatusChanged"), 1);
    EXPECT_EQ(state.LinkStatus().freshness, LinkFreshness::Silent);

    // The next line of any kind makes it live again; the dummy result is no contact.
    host.Forget();
    state.AddDummyResult();
    EXPECT_FALSE(host.Saw("LinkStatusChanged"));
    state.OnInfoLine("NFO:30 hello");
    EXPECT_TRUE(host.Saw("LinkStatusChanged"));
    EXPECT_EQ(state.LinkStatus().freshness, LinkFreshness::Live);

    // A shorter silence applies at once.
    host.Forget();
    clock.Advance(kMinute + 1);
    state.SetSilenceMinutes(1);
    EXPECT_TRUE(host.Saw("LinkStatusChanged"));
    EXPECT_EQ(state.LinkStatus().freshness, LinkFreshness::Silent);
}

} // namespace
