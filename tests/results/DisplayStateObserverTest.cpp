// Observers of the display state hear of every change the window repaints for.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "results/DisplayState.h"
#include "support/RecordingDisplayHost.h"
#include "support/ResultRecords.h"
#include "support/SettingsSandbox.h"
#include "support/StateParts.h"

namespace {

// The web pages redraw when the window would: every change that asks the window for a repaint
// reaches each observer too, and the window still gets its request.
TEST(DisplayStateObserverTest, HearsOfEveryChangeTheWindowRepaintsFor) {
    SettingsSandbox sandbox;
    RecordingDisplayHost host;
    StateParts parts;
    CDisplayState state(host, parts);
    state.SetLines(1);
    state.OnResultLine(ResultLine(5, "00:39:00"));
    state.OnResultLine(ResultLine(6, "00:39:30"));
    int changes = 0;
    int others = 0;
    CSubscription observer = state.ObserveChanges([&] { ++changes; });
    const CSubscription other = state.ObserveChanges([&] { ++others; });
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"scrolling by hand", [&] { state.ScrollList(-1); }},
        {"a result", [&] { state.OnResultLine(ResultLine(7, "00:40:00")); }},
        {"the race list", [&] { state.OnInfoLine("NFO:8 10KM\\00:12:30"); }},
        {"another screen", [&] { state.SetInfoMode(INFO_ALL_RACES); }},
        {"a special list", [&] { state.OnResultLine("[PODIUM]" + ResultPayload(3, "00:30:00", 2)); }},
        {"the content released", [&] { state.ReleaseDisplayContent(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        changes = 0;
        others = 0;
        const int windowRequests = host.listChanges + static_cast<int>(host.calls.size());
        c.change();
        EXPECT_GT(changes, 0);
        EXPECT_EQ(others, changes);
        EXPECT_GT(host.listChanges + static_cast<int>(host.calls.size()), windowRequests);
    }
    observer.Cancel();
    changes = 0;
    others = 0;
    state.OnResultLine(ResultLine(9, "00:42:00"));
    EXPECT_EQ(changes, 0);
    EXPECT_GT(others, 0) << "the other observer stays";
}

// The record and the results feed both follow the listed results and the list's changes: a second
// observer never takes the first one's place, and one that goes (here while it is told) leaves the
// other hearing.
TEST(DisplayStateObserverTest, EveryObserverOfAnEventHearsItUntilItsSubscriptionGoes) {
    SettingsSandbox sandbox;
    RecordingDisplayHost host;
    StateParts parts;
    CDisplayState state(host, parts);
    std::vector<std::string> listed;
    int listChanges = 0;
    std::optional<CSubscription> record = state.ObserveListedResults([&](const TagList& tags, int) {
        listed.push_back("record:" + std::string(FindTagView(tags, "NUMBER")));
        if (std::string(FindTagView(tags, "NUMBER")) == "6") {
            record.reset();
        }
    });
    const CSubscription feed = state.ObserveListedResults([&](const TagList& tags, int) {
        listed.push_back("feed:" + std::string(FindTagView(tags, "NUMBER")));
    });
    const CSubscription changes = state.ObserveListChanges([&](const CListChange&) { ++listChanges; });
    const CSubscription moreChanges = state.ObserveListChanges([&](const CListChange&) { ++listChanges; });

    for (const int number : {5, 6, 7}) {
        state.OnResultLine(ResultLine(number, "00:39:0" + std::to_string(number)));
    }
    EXPECT_EQ(listed, (std::vector<std::string>{"record:5", "feed:5", "record:6", "feed:6", "feed:7"}));
    EXPECT_EQ(listChanges, 6);
}

} // namespace
