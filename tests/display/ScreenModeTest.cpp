// Where each screen mode places the window, and what happens when a monitor is missing.
#include "display/ScreenMode.h"

#include <gtest/gtest.h>

#include "display/Monitors.h"

namespace {

class TableScreens : public IScreenProvider {
public:
    std::vector<MonitorElement> ListScreens() const override { return screens; }
    std::vector<MonitorElement> screens;
};

// The work area's bottom, 1040 on a 1080 screen, is in none of the expected rectangles, so a
// placement that used it would be noticed.
MonitorElement Screen(int left, int top, int width, int height) {
    MonitorElement screen;
    screen.m_rect = {left, top, left + width, top + height};
    screen.m_workArea = {left, top, left + width, top + height - 40};
    return screen;
}

class ScreenModeTest : public ::testing::Test {
protected:
    void SetUp() override {
        monitors.SetScreenProvider(screens);
        // The reduced window is 641 x 471 here. Mode 0 must give back this rectangle exactly as it
        // stands.
        inputs.reducedRect = {100, 50, 741, 521};
        inputs.primaryArea = {0, 0, 1920, 1080};
    }

    std::shared_ptr<TableScreens> screens = std::make_shared<TableScreens>();
    CMonitorList monitors;
    CScreenModeInputs inputs;
};

TEST_F(ScreenModeTest, EachModePlacesTheWindow) {
    // A second monitor left of the primary one.
    screens->screens = {Screen(0, 0, 1920, 1080), Screen(-1280, 0, 1280, 1024)};
    // Stay-on-top belongs to the reduced window: with this flag mode 0 sets it, and the other
    // three modes clear it again.
    inputs.topMostWhenReduced = true;
    struct Case {
        int from;
        int to;
        // The values are, in order, mode, window rectangle, handle height, close button and
        // stay-on-top. From mode 2 on, mode n covers monitor n - 1 in full, so mode 3 takes the
        // second screen, from -1280 to 0. Mode 1 ends at 1050, 30 pixels short of the primary
        // area.
        CScreenPlacement expected;
    } cases[] = {
        {1, 0, {0, {100, 50, 741, 521}, 30, true, StayOnTop::Set}},
        {0, 1, {1, {0, 0, 1920, 1050}, 0, false, StayOnTop::Cleared}},
        {0, 2, {2, {0, 0, 1920, 1080}, 0, false, StayOnTop::Cleared}},
        {0, 3, {3, {-1280, 0, 0, 1024}, 0, false, StayOnTop::Cleared}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        const CScreenModeChange change = ChangeScreenMode(c.from, c.to, inputs, monitors);
        EXPECT_TRUE(change.missingMonitors.empty());
        ASSERT_TRUE(change.placement);
        EXPECT_EQ(*change.placement, c.expected);
    }
}

TEST_F(ScreenModeTest, TheCurrentModeAgainChangesNothing) {
    // The screen table is empty, so mode 3 has no monitor to go to. Nothing is reported all the
    // same, because an unchanged mode is answered before monitors are looked up.
    for (int mode : {0, 1, 3}) {
        const CScreenModeChange change = ChangeScreenMode(mode, mode, inputs, monitors);
        EXPECT_FALSE(change.placement) << mode;
        EXPECT_TRUE(change.missingMonitors.empty()) << mode;
    }
}

TEST_F(ScreenModeTest, ReducedWithoutDragStripHidesTheCloseButtonAndKeepsZOrder) {
    inputs.reducedHandleHeight = 0;
    // The result can be read without a check because going from 1 to 0 is a real change and needs
    // no monitor from the list.
    const CScreenPlacement placement = *ChangeScreenMode(1, 0, inputs, monitors).placement;
    EXPECT_EQ(placement.handleHeight, 0);
    EXPECT_FALSE(placement.closeButtonShown);
    // With topMostWhenReduced left at its default, the window's place in the z-order is not
    // touched, which is a different answer from Cleared.
    EXPECT_EQ(placement.stayOnTop, StayOnTop::Unchanged);
}

TEST_F(ScreenModeTest, MissingMonitorsAreReportedAndFullScreenFallsBackToMaximum) {
    screens->screens = {Screen(0, 0, 1920, 1080)};
    // Mode 3 needs monitor 2 and the table has one screen, so the number is reported and mode 1 is
    // used in its place.
    CScreenModeChange change = ChangeScreenMode(0, 3, inputs, monitors);
    EXPECT_EQ(change.missingMonitors, std::vector<int>{2});
    ASSERT_TRUE(change.placement);
    EXPECT_EQ(change.placement->mode, 1);
    EXPECT_EQ(change.placement->windowRect, (Rect{0, 0, 1920, 1050}));

    // Already maximised: the fallback has nothing left to do.
    change = ChangeScreenMode(1, 3, inputs, monitors);
    EXPECT_EQ(change.missingMonitors, std::vector<int>{2});
    EXPECT_FALSE(change.placement);

    // No screen at all: maximum mode still takes the desktop's area, and says so as monitor 2.
    screens->screens.clear();
    // A built list is reused, so emptying the table is not enough; the list has to be built again
    // to lose its screen.
    monitors.CreateListOfMonitors();
    change = ChangeScreenMode(0, 5, inputs, monitors);
    // The order matters: monitor 4, which mode 5 asked for, comes first, and the one reported by
    // the fallback follows. The rectangle still comes from inputs.primaryArea, which does not
    // depend on the list.
    EXPECT_EQ(change.missingMonitors, (std::vector<int>{4, 2}));
    ASSERT_TRUE(change.placement);
    EXPECT_EQ(change.placement->windowRect, (Rect{0, 0, 1920, 1050}));
}

// The top left corner stays and 30 pixels are added to the height asked for: 800x600 from (10, 20)
// ends at 10 + 800 = 810 and 20 + 600 + 30 = 650. A leading blank and trailing text are accepted,
// but a missing, zero or negative number leaves the whole rectangle as it was, not just one side.
TEST(ReducedInnerSizeTest, OnlyTwoPositiveNumbersResizeTheReducedRectangle) {
    const Rect reduced{10, 20, 651, 491};
    struct Case {
        const char* text;
        Rect expected;
    } cases[] = {
        {"800x600", {10, 20, 810, 650}},
        {" 640x480 trailing", {10, 20, 650, 530}},
        {"800x0", reduced},
        {"0x600", reduced},
        {"<none>", reduced},
        {"800", reduced},
        {"", reduced},
        {"-800x600", reduced},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ApplyReducedInnerSize(reduced, c.text), c.expected);
    }
}

} // namespace
