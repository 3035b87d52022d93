// Observers of the display state hear of every change the window repaints for.
#include <functional>

#include <gtest/gtest.h>

#include "results/DisplayState.h"
#include "support/RecordingDisplayHost.h"
#include "support/ResultRecords.h"
#include "support/SettingsSandbox.h"

namespace {

// The web pages redraw when the window would: every change that asks the window for a repaint
// reaches each observer too, and the window still gets its request.
TEST(DisplayStateObserverTest, HearsOfEveryChangeTheWindowRepaintsFor) {
    SettingsSandbox sandbox;
    RecordingDisplayHost host;
    CDelayedDisplay delayed;
    CDisplayState state(host, delayed);
    state.SetLines(1);
    state.OnResultLine(ResultLine(5, "00:39:00"));
    state.OnResultLine(ResultLine(6, "00:39:30"));
    int changes = 0;
    int others = 0;
    const int observer = state.AddChangeObserver([&] { ++changes; });
    state.AddChangeObserver([&] { ++others; });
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
    state.RemoveChangeObserver(observer);
    changes = 0;
    others = 0;
    state.OnResultLine(ResultLine(9, "00:42:00"));
    EXPECT_EQ(changes, 0);
    EXPECT_GT(others, 0) << "the other observer stays";
}

} // namespace
