// The display window's screen modes on the two monitors of the offscreen platform's layout.
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

#include "support/DisplayWindowFixture.h"

namespace {

// The layout of screens.json: monitor 1 is the primary, monitor 2 lies left of it.
const QRect kPrimary(0, 0, 1920, 1080);
// The width is 1280 from x = -1280, so the last column is x = -1 and the monitor touches the
// primary's left edge.
const QRect kLeftMonitor(-1280, 0, 1280, 1024);

class ScreenModesTest : public DisplayWindowFixture {
protected:
    static QPushButton* CloseButton(CDlg2ndMon& window) {
        // The button is found by its object name, and findChild gives null when no child bears it.
        // The callers use the result unchecked.
        return window.findChild<QPushButton*>(QString("button%1").arg(CDlg2ndMon::kCloseButtonId));
    }
    static bool StaysOnTop(const CDlg2ndMon& window) {
        return window.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    }
};

TEST_F(ScreenModesTest, TheLayoutHasASecondMonitorLeftOfThePrimary) {
    // The count is asserted, not just expected, because screens()[1] below needs a second entry.
    ASSERT_EQ(QGuiApplication::screens().size(), 2);
    EXPECT_EQ(QGuiApplication::primaryScreen()->geometry(), kPrimary);
    EXPECT_EQ(QGuiApplication::screens()[1]->geometry(), kLeftMonitor);
}

TEST_F(ScreenModesTest, EachModePlacesTheWindow) {
    parts.settings.Update([](SettingsValues& values) { values.topMostWhenReduced = true; });
    auto window = MakeWindow();
    window->show();
    // Taken before any mode change, so the last case shows that coming back to mode 0 restores the
    // very rectangle the window started with.
    const QRect reduced = Geometry(*window);

    // The order matters: the window starts in mode 0, so that case comes last, where it is a real
    // change. Mode 1 covers 1050 of the primary's 1080 rows, mode 2 all of them.
    struct Case {
        int mode;
        QRect rect;
        bool closeButton;
        bool onTop;
        int handleHeight;
    } cases[] = {
        {1, QRect(0, 0, 1920, 1050), false, false, 0},
        {3, kLeftMonitor, false, false, 0},
        {2, kPrimary, false, false, 0},
        {0, reduced, true, true, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        window->SetScreenMode(c.mode);
        EXPECT_EQ(window->ScreenMode(), c.mode);
        EXPECT_EQ(Geometry(*window), c.rect);
        EXPECT_EQ(CloseButton(*window)->isVisible(), c.closeButton);
        EXPECT_EQ(StaysOnTop(*window), c.onTop);
        EXPECT_EQ(window->HandleHeight(), c.handleHeight);
        EXPECT_EQ(window->Layout().freeArea.top, c.handleHeight);
        EXPECT_TRUE(window->isVisible());
    }
    EXPECT_EQ(window->screen()->geometry(), kPrimary);
    // Back in the reduced window the close button sits in the top-right corner.
    EXPECT_EQ(CloseButton(*window)->geometry().topRight(), QPoint(window->width() - 1, 0));
}

TEST_F(ScreenModesTest, TheCurrentModeAgainChangesNothing) {
    parts.settings.Update([](SettingsValues& values) { values.topMostWhenReduced = true; });
    auto window = MakeWindow();
    window->show();
    window->move(200, 100);
    // Mode 0 is already current, so the call leaves the position alone and does not apply the
    // topmost setting either. Only a change into the mode does that, as the test above shows.
    window->SetScreenMode(0);
    EXPECT_EQ(Geometry(*window).topLeft(), QPoint(200, 100));
    EXPECT_FALSE(StaysOnTop(*window));

    window->SetScreenMode(3);
    // Off the monitor's corner at (-1280, 0), so that placing the window anew would show.
    window->move(-1000, 10);
    window->SetScreenMode(3);
    EXPECT_EQ(Geometry(*window).topLeft(), QPoint(-1000, 10));
}

TEST_F(ScreenModesTest, AMonitorBeyondTheListFallsBackToMaximum) {
    auto window = MakeWindow();
    // Mode 2 is monitor 1 and mode 3 is monitor 2, so mode 4 asks for monitor 3, which the layout
    // lacks.
    window->SetScreenMode(4);
    EXPECT_EQ(window->ScreenMode(), 1);
    EXPECT_EQ(Geometry(*window), QRect(0, 0, 1920, 1050));
    EXPECT_NE(LogText().find("Can't get information on Monitor 3 !"), std::string::npos) << LogText();
}

} // namespace
