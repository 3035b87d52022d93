// The monitor list from a table of screens: mirrors, bounds, numbering and rebuilding.
#include "display/Monitors.h"

#include <gtest/gtest.h>

namespace {

// Screens as a windowing layer would report them; tests change the table to plug screens in.
class TableScreens : public IScreenProvider {
public:
    // The table is returned by value, so a list built from it keeps its own copy and a later
    // change to `screens` shows only when ListScreens is asked again.
    std::vector<MonitorElement> ListScreens() const override { return screens; }
    std::vector<MonitorElement> screens;
};

// The work area ends 40 pixels above the screen's bottom, so a result taken from the wrong one of
// the two rectangles differs in its numbers, 1040 instead of 1080.
MonitorElement Screen(int left, int top, int width, int height, std::string name, bool primary = false) {
    MonitorElement screen;
    screen.m_rect = {left, top, left + width, top + height};
    screen.m_workArea = {left, top, left + width, top + height - 40};
    screen.m_primary = primary;
    screen.m_deviceName = std::move(name);
    return screen;
}

class MonitorListTest : public ::testing::Test {
protected:
    // The fixture keeps its own handle to the shared provider, so a test can plug screens in after
    // the list has got hold of it.
    void SetUp() override { list.SetScreenProvider(screens); }

    std::vector<std::string> ListedNames() {
        std::vector<std::string> names;
        // Numbers start at 1 and have no gaps, so the first null answer ends the walk. Asking by
        // number also builds the list if it was not built yet.
        for (int n = 1; auto monitor = list.GetMonitorByNumber(n); ++n) {
            names.push_back(monitor->m_deviceName);
        }
        return names;
    }

    std::shared_ptr<TableScreens> screens = std::make_shared<TableScreens>();
    CMonitorList list;
};

TEST_F(MonitorListTest, OneMonitor) {
    screens->screens = {Screen(0, 0, 1920, 1080, "HDMI-1", true)};
    EXPECT_FALSE(list.HasSeveralMonitors());
    EXPECT_EQ(list.GetMonitorsBounds(), (Rect{0, 0, 1920, 1080}));
    for (int outOfRange : {0, -1, 2}) {
        EXPECT_FALSE(list.GetMonitorByNumber(outOfRange)) << outOfRange;
    }
    ASSERT_TRUE(list.GetMonitorByNumber(1));
    EXPECT_EQ(*list.GetMonitorByNumber(1), screens->screens[0]);
}

TEST_F(MonitorListTest, OnlyTheFirstMonitorsOriginMarksAMirror) {
    screens->screens = {
        Screen(0, 0, 1920, 1080, "first", true),
        Screen(1920, 0, 1280, 1024, "second"),
        Screen(0, 0, 800, 600, "mirror of first"),
        Screen(1920, 0, 800, 600, "same origin as second"),
    };
    // The third screen has the origin of the first and drops out, which makes the fourth screen
    // number 3. That one stays although it lies on the second's origin, as only the first
    // monitor's origin counts.
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"first", "second", "same origin as second"}));
    EXPECT_TRUE(list.HasSeveralMonitors());
}

TEST_F(MonitorListTest, BoundsAlwaysHoldTheOrigin) {
    const struct {
        const char* name;
        std::vector<MonitorElement> screens;
        // The rectangle starts from the point (0, 0) and grows to take in the screens. A screen at
        // (100, 100) of 800 x 600 ends at 900 and 700, while left and top stay 0.
        Rect bounds;
    } cases[] = {
        {"single monitor away from the origin", {Screen(100, 100, 800, 600, "a")}, {0, 0, 900, 700}},
        {"monitor left of and above the primary",
         {Screen(0, 0, 1920, 1080, "primary", true), Screen(-1280, -200, 1280, 1024, "left")},
         {-1280, -200, 1920, 1080}},
        {"no monitor", {}, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        screens->screens = c.screens;
        EXPECT_EQ(list.GetMonitorsBounds(), c.bounds);
    }
}

TEST_F(MonitorListTest, NumbersStayAsFirstBuiltUntilRebuilt) {
    screens->screens = {Screen(0, 0, 1920, 1080, "first", true)};
    // This first question by number builds the list from one screen, and the numbers are fixed
    // from here on.
    ASSERT_TRUE(list.GetMonitorByNumber(1));
    EXPECT_TRUE(list.IsBuilt());

    screens->screens.push_back(Screen(1920, 0, 1920, 1080, "plugged in later"));
    EXPECT_FALSE(list.GetMonitorByNumber(2));
    EXPECT_FALSE(list.HasSeveralMonitors()) << "a built list is reused";

    // An explicit call builds again even though a list exists; only now does the second screen get
    // its number.
    list.CreateListOfMonitors();
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"first", "plugged in later"}));
}

TEST_F(MonitorListTest, QuestionsOnAnUnbuiltListLeaveItUnbuilt) {
    screens->screens = {Screen(0, 0, 1920, 1080, "a"), Screen(1920, 0, 1920, 1080, "b")};
    EXPECT_TRUE(list.HasSeveralMonitors());
    // Two screens of 1920 side by side give 3840. Both answers come from the screens of the moment
    // and are not kept, so IsBuilt stays false.
    EXPECT_EQ(list.GetMonitorsBounds(), (Rect{0, 0, 3840, 1080}));
    EXPECT_FALSE(list.IsBuilt());

    list.CreateListOfMonitors();
    // Clearing after a build puts the list back in its unbuilt state, so the next question reads
    // the provider, which by then has one screen left.
    list.ClearListOfMonitors();
    EXPECT_FALSE(list.IsBuilt());
    screens->screens.pop_back();
    EXPECT_FALSE(list.HasSeveralMonitors()) << "a cleared list is rebuilt from the screens of now";
}

TEST(MonitorListWithoutProviderTest, IsEmpty) {
    CMonitorList list;
    EXPECT_FALSE(list.GetMonitorByNumber(1));
    EXPECT_FALSE(list.HasSeveralMonitors());
}

} // namespace
