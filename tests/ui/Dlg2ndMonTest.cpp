// The display window offscreen: its screen modes, start-up, events and the log it writes.
#include <clocale>

#include <QApplication>
#include <QCursor>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

#include "config/Log.h"
#include "results/InfoModes.h"
#include "support/DisplayWindowFixture.h"
#include "support/FakeClock.h"
#include "support/FrenchLocale.h"
#include "support/ImageFixtures.h"
#include "support/QtWait.h"
#include "support/ResultRecords.h"
#include "support/TimeZoneScope.h"
#include "ui/QtConversions.h"

namespace {

// Drives the display window through its public entry points and reads back geometry, layout, list
// position, INI file and log. Tests set INI keys and settings before MakeWindow, because the
// window takes its start-up configuration while it is being made. Later changes go in through
// SetScreenMode, ApplyDisplayConfig, State() or the OnInfoLine, OnResultLine and OnReceivedLines
// calls. Queued calls, the fade and scheduled repaints need a running event loop, so those tests
// use WaitForEvents to reach the outcome.
class Dlg2ndMonTest : public DisplayWindowFixture {
protected:
    // Looks the button up by its object name, "button" followed by kCloseButtonId. findChild gives
    // null when no child has that name, so the window's naming and this pattern must stay in step.
    static QPushButton* CloseButton(CDlg2ndMon& window) {
        return window.findChild<QPushButton*>(QString("button%1").arg(CDlg2ndMon::kCloseButtonId));
    }
};

TEST_F(Dlg2ndMonTest, StartsReducedAtTheTemplateSizeWithTheCloseButtonTopRight) {
    auto window = MakeWindow();
    window->show();
    EXPECT_EQ(window->ScreenMode(), 0);
    // 366 x 290 dialog units of an 8-point font come out near 640 x 470 pixels at 96 dpi.
    EXPECT_GT(window->width(), 500);
    EXPECT_LT(window->width(), 800);
    EXPECT_GT(window->height(), 350);
    EXPECT_LT(window->height(), 600);
    const QRect button = CloseButton(*window)->geometry();
    EXPECT_TRUE(CloseButton(*window)->isVisible());
    EXPECT_EQ(CloseButton(*window)->text(), "x");
    // QRect::right() is left + width - 1, so a button flush with the edge gives 1 here, and the
    // limit of 10 allows a gap of up to 9 pixels.
    EXPECT_LE(window->width() - button.right(), 10);
    EXPECT_LT(button.top(), 10);
    EXPECT_EQ(window->ReducedRect(), ToRect(window->geometry()));
}

// The configured size is for the inside of the window: 800x600 gives a window of 800 x 630, 30
// pixels taller. A zero dimension or text that is no size leaves the template size alone.
TEST_F(Dlg2ndMonTest, ReducedInnerSizeSizesTheWindowWhenItComesBackToReduced) {
    struct Case {
        const char* innerSize;
        bool resized;
    } cases[] = {{"800x600", true}, {"800x0", false}, {"<none>", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.innerSize);
        SetIni("2Mon", "ReducedInnerSize", c.innerSize);
        auto window = MakeWindow();
        const QSize templateSize = window->size();
        // The check is about the return to mode 0, so the window has to leave that mode first.
        window->SetScreenMode(1);
        window->SetScreenMode(0);
        EXPECT_EQ(window->size(), c.resized ? QSize(800, 630) : templateSize);
    }
}

TEST_F(Dlg2ndMonTest, TheLastReducedPositionComesBackWhenAsked) {
    SetIni("ReducedWindow", "Left", "40");
    SetIni("ReducedWindow", "Top", "60");
    SetIni("ReducedWindow", "Right", "90");
    // The position is already stored, but without useLastReducedPosition it is ignored and the
    // window opens at the origin.
    EXPECT_EQ(MakeWindow()->pos(), QPoint(0, 0));
    parts.settings.Update([](SettingsValues& values) { values.useLastReducedPosition = true; });
    auto window = MakeWindow();
    EXPECT_EQ(window->pos(), QPoint(40, 60));
    EXPECT_EQ(window->ReducedRect().left, 40);
}

TEST_F(Dlg2ndMonTest, ClosingSavesTheReducedRectangleOnlyWhileReduced) {
    auto window = MakeWindow();
    window->show();
    window->move(25, 35);
    window->close();
    EXPECT_EQ(Ini("ReducedWindow", "Left"), "25");
    EXPECT_EQ(Ini("ReducedWindow", "Top"), "35");
    // The stored right and bottom edges lie one past the last pixel: left 25 plus the width.
    // QRect::right() would give one less.
    EXPECT_EQ(Ini("ReducedWindow", "Right"), std::to_string(25 + window->width()));
    EXPECT_EQ(Ini("ReducedWindow", "Bottom"), std::to_string(35 + window->height()));

    // Second half: the same window, now maximised, is closed again. Its large rectangle must not
    // replace the reduced one saved above.
    C2ndMonConfig maximised = window->AppliedConfig();
    maximised.m_displayMode = 1;
    window->ApplyDisplayConfig(maximised);
    window->show();
    window->close();
    EXPECT_EQ(Ini("ReducedWindow", "Left"), "25");
    // window->width() is now the maximised width, so the expected value comes from ReducedRect(),
    // which still holds the reduced size.
    EXPECT_EQ(Ini("ReducedWindow", "Right"), std::to_string(25 + window->ReducedRect().Width()));
}

TEST_F(Dlg2ndMonTest, NoDragStripHidesTheCloseButtonOnEveryWayIntoReduced) {
    parts.settings.Update([](SettingsValues& values) { values.reducedHandleHeight = 0; });
    auto window = MakeWindow();
    window->show();
    {
        SCOPED_TRACE("started reduced");
        // A child of a hidden window also reports itself invisible, so this means something only
        // because the window was shown first.
        EXPECT_FALSE(CloseButton(*window)->isVisible());
        EXPECT_EQ(window->Layout().listRect.top, 0);
    }
    // Coming back from mode 1 lays the window out again, a separate path on which the button could
    // reappear or the list could move down.
    window->SetScreenMode(1);
    window->SetScreenMode(0);
    {
        SCOPED_TRACE("back from maximum");
        EXPECT_FALSE(CloseButton(*window)->isVisible());
        EXPECT_EQ(window->Layout().listRect.top, 0);
    }
}

// Mode 3 needs a second monitor. Without one the window logs the failure and ends in mode 1, which
// covers the primary screen except its bottom 30 pixels: a 1920 x 1080 screen would give 1920 x
// 1050.
TEST_F(Dlg2ndMonTest, FullScreenOnAMissingMonitorTakesTheMaximumPlacement) {
    auto window = MakeWindow();
    window->SetScreenMode(3);
    EXPECT_EQ(window->ScreenMode(), 1);
    const QRect primary = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(window->geometry(), primary.adjusted(0, 0, 0, -30));
    EXPECT_NE(LogText().find("Can't get information on Monitor 2 !"), std::string::npos) << LogText();
}

TEST_F(Dlg2ndMonTest, TheCloseButtonFadesTheWindowOutAndHidesIt) {
    auto window = MakeWindow();
    window->show();
    QTest::mouseClick(CloseButton(*window), Qt::LeftButton);
    // The click only starts the fade. The window is still visible here and disappears while
    // WaitForEvents lets the event loop run.
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(WaitForEvents([&] { return !window->isVisible(); }));
    // The opacity must be restored after hiding, or the next show() would bring up a transparent
    // window.
    EXPECT_DOUBLE_EQ(window->windowOpacity(), 1.0);
    // Nothing else changes: shown again, it is where it was.
    EXPECT_EQ(window->ScreenMode(), 0);
}

TEST_F(Dlg2ndMonTest, ADoubleClickAsksForTheDisplaySettings) {
    auto window = MakeWindow();
    window->show();
    QSignalSpy asked(window.get(), &CDlg2ndMon::showDisplaySettingsRequested);
    // The simulated double click also contains ordinary presses and releases. A count of 1 shows
    // that these do not ask for the settings as well.
    QTest::mouseDClick(window.get(), Qt::LeftButton, {}, QPoint(100, 200));
    EXPECT_EQ(asked.count(), 1);
}

} // namespace

namespace {

class DisplayStartupTest : public DisplayWindowFixture {
protected:
    // Writes a real 64 x 16 JPEG of one colour into the sandbox and returns its full path, the
    // form in which the configuration names the file.
    std::string WriteSponsor(const std::string& name) {
        const std::string path = sandbox.Folder().File(name);
        fixtures::WriteFile(path, fixtures::JpegBytes(fixtures::Samples::Filled(64, 16, {200, 30, 30})));
        return path;
    }
};

TEST_F(DisplayStartupTest, TheStoredConfigurationIsAppliedAndWrittenBack) {
    SetIni("2Mon", "Global.Lines", "8");
    SetIni("2Mon", "Global.SponsorHeight", "101");
    SetIni("2Mon", "Global.BSponsorBottom", "1");
    SetIni("2Mon", "DisplayMode", "1");
    auto window = MakeWindow();
    EXPECT_EQ(window->ScreenMode(), 1);
    EXPECT_EQ(window->AppliedConfig().m_lines, 8);
    const Rect client = ToRect(window->rect());
    // With a sponsor height of 101 the list ends 101 pixels above the bottom and the sponsor
    // starts at 100, which leaves one row between them.
    EXPECT_EQ(window->Layout().listRect.bottom, client.bottom - 101);
    EXPECT_EQ(window->Layout().sponsorRect.top, client.bottom - 100);
    // Integer division drops the remainder: a client 770 pixels high gives (770 - 101) / 8 = 83
    // per line, with 5 pixels left over.
    EXPECT_EQ(window->Layout().lineHeight, (client.Height() - 101) / 8);
    // Every key of the configuration is in the file after start-up, not only those read.
    EXPECT_EQ(Ini("2Mon", "Global.Font"), window->AppliedConfig().m_font);
    EXPECT_NE(Ini("2Mon", "TopLeft.Format"), "<missing>");
}

TEST_F(DisplayStartupTest, TheSponsorImageFollowsTheConfiguredFile) {
    const std::string good = WriteSponsor("sponsor.jpg");
    const std::string corrupt = sandbox.Folder().File("corrupt.jpg");
    // The first four bytes are those of a JPEG file and the rest is text, so the file exists and
    // starts correctly but cannot be decoded.
    WriteFileText(corrupt, std::string("\xFF\xD8\xFF\xE0 not really a picture", 24));
    SetIni("2Mon", "Global.SponsorFile", good);
    auto window = MakeWindow();
    EXPECT_TRUE(window->HasSponsorImage());

    C2ndMonConfig config = window->AppliedConfig();
    // The steps share one window, so their order matters. The corrupt and the missing file each
    // follow a good one and must drop the image already loaded, while the good file after the
    // empty name must load it again.
    struct Step {
        std::string file;
        bool image;
    } steps[] = {{corrupt, false}, {"", false}, {good, true}, {sandbox.Folder().File("missing.jpg"), false}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.file);
        config.m_sponsorFile = step.file;
        window->ApplyDisplayConfig(config);
        EXPECT_EQ(window->HasSponsorImage(), step.image);
        // The configured name is saved even when no image could be loaded from it, so a file that
        // is absent for the moment is not forgotten.
        EXPECT_EQ(Ini("2Mon", "Global.SponsorFile"), step.file.empty() ? "" : step.file);
    }
}

} // namespace

namespace {

// Adds nothing to the fixture. The later unnamed namespace blocks of this file are the same
// namespace, so their tests can use this class too.
class DisplayEventsTest : public DisplayWindowFixture {};

TEST_F(DisplayEventsTest, InformationLinesArriveAsQueuedCallsInOrder) {
    auto window = MakeWindow();
    QSignalSpy refill(window.get(), &CDlg2ndMon::informationChoicesChanged);
    for (const char* line : {"NFO:8 10KM\\00:12:30", "NFO:8 10KM\\00:12:30\\5KM\\00:00:00"}) {
        // invokeMethod finds OnInfoLine by name and argument type at run time and returns false
        // when nothing matches, hence the assertion.
        ASSERT_TRUE(QMetaObject::invokeMethod(window.get(), "OnInfoLine", Qt::QueuedConnection,
                                              Q_ARG(QByteArray, QByteArray(line))));
    }
    // Queued calls wait for the event loop, so nothing has arrived yet.
    EXPECT_EQ(refill.count(), 0);
    EXPECT_TRUE(WaitForEvents([&] { return refill.count() == 2; }));
    // The second line repeats the 10KM race and adds the 5KM one. A total of 2 rather than 3 shows
    // that the repeated race is not counted twice.
    EXPECT_EQ(window->State().RaceInformation().RaceCount(), 2);
}

TEST_F(DisplayEventsTest, TheRefreshTimerRunsOnlyOnInformationScreens) {
    auto window = MakeWindow();
    auto* refresh = window->findChild<QTimer*>(QString("timer%1").arg(CDlg2ndMon::kRefreshTimerId));
    ASSERT_NE(refresh, nullptr);
    EXPECT_EQ(refresh->interval(), 250);
    EXPECT_FALSE(refresh->isActive());
    // Setting the mode on the state is enough to start or stop the timer. No event loop has to run
    // in between.
    window->State().SetInfoMode(2);
    EXPECT_TRUE(refresh->isActive());
    window->State().SetInfoMode(1);
    EXPECT_FALSE(refresh->isActive());

    // These two timers run whatever the information mode is. At this point the window is back on
    // mode 1, where the refresh timer is stopped.
    for (auto [id, interval] :
         {std::pair{CDlg2ndMon::kEndOfListTimerId, 1000}, {CDlg2ndMon::kSettingsTimerId, 5000}}) {
        auto* timer = window->findChild<QTimer*>(QString("timer%1").arg(id));
        ASSERT_NE(timer, nullptr) << id;
        EXPECT_TRUE(timer->isActive()) << id;
        EXPECT_EQ(timer->interval(), interval) << id;
    }
}

TEST_F(DisplayEventsTest, TheWheelScrollsTheListByHand) {
    auto window = MakeWindow();
    window->show();
    for (int i = 0; i < 12; ++i) {
        // The modulo keeps the seconds to one digit after the zero, so results 10 and 11 reuse the
        // times of 0 and 1 under their own numbers.
        window->State().AddTagList(MakeResult(i, "0:40:0" + std::to_string(i % 10)));
    }
    const int newestTop = 12 - window->State().Lines();
    ASSERT_EQ(window->State().Results().TopIndex(), newestTop);
    const int step = QApplication::wheelScrollLines();

    // An angle of 120 is one notch, positive towards older lines, and each turn starts where the
    // last one ended. With 5 visible lines newestTop is 7, and at 3 lines a notch the top goes 7,
    // 4, 0, 3, 7. Ten notches overshoot and are held at either end.
    struct Turn {
        int delta;
        int expectedTop;
    } turns[] = {
        {120, std::max(0, newestTop - step)},
        {120 * 10, 0},
        {-120, std::min(step, newestTop)},
        {-120 * 10, newestTop},
    };
    for (const Turn& turn : turns) {
        SCOPED_TRACE(turn.delta);
        // The pixel delta is left empty, so the window has only the angle to go by.
        QWheelEvent wheel(QPointF(50, 100), window->mapToGlobal(QPointF(50, 100)), {}, QPoint(0, turn.delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(window.get(), &wheel);
        EXPECT_EQ(window->State().Results().TopIndex(), turn.expectedTop);
    }
}

} // namespace

namespace {

// Counts the window's paints and the areas they cover.
class PaintCounter : public QObject {
public:
    // Returning false passes the event on, so the window still paints as usual while it is being
    // counted.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
            area = area.united(static_cast<QPaintEvent*>(event)->rect());
        }
        return false;
    }
    int paints = 0;
    // Starts out null. Uniting a null rectangle with another gives the other, so the first paint
    // sets the area by itself.
    QRect area;
};

TEST_F(DisplayEventsTest, ABurstOfLinesRepaintsTheListOnce) {
    auto window = MakeWindow();
    window->show();
    // Qt does not paint a window before it is exposed. The first paints are then flushed by
    // processEvents, and the counter is installed after them so that it starts from zero.
    ASSERT_TRUE(WaitForEvents([&] { return window->windowHandle()->isExposed(); }));
    QApplication::processEvents();
    PaintCounter counter;
    window->installEventFilter(&counter);

    for (int i = 0; i < 30; ++i) {
        // Each line has its own number, 200 to 229, because repeated lines would be dropped as
        // duplicates and the count would never reach 30.
        const std::string line = ResultLine(200 + i, "00:20:00", 2);
        QMetaObject::invokeMethod(window.get(), "OnResultLine", Qt::QueuedConnection,
                                  Q_ARG(QByteArray, QByteArray::fromStdString(line)));
    }
    ASSERT_TRUE(WaitForEvents([&] { return window->State().Results().Count() == 30; }));
    EXPECT_TRUE(WaitForEvents([&] { return counter.paints >= 1; }));
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, 1);
    // Only the list was repainted, not the drag strip or the sponsor band.
    EXPECT_EQ(counter.area, ToQRect(window->Layout().listRect));
    EXPECT_TRUE(window->IsListVisible());

    // A line right after a paint waits for the next frame, but is painted.
    window->repaint();
    window->OnResultLine(QByteArray::fromStdString(ResultLine(300, "00:21:00", 2)));
    EXPECT_TRUE(WaitForEvents([&] { return counter.paints == 3; }));
}

} // namespace

namespace {

TEST_F(DisplayEventsTest, HoldingAltOverTheWindowKeepsTheListWhereItIs) {
    auto window = MakeWindow();
    window->show();
    ASSERT_TRUE(WaitForEvents([&] { return window->windowHandle()->isExposed(); }));
    for (int i = 0; i < 6; ++i) {
        window->State().AddTagList(MakeResult(i, "0:40:00"));
    }
    // Six results on five visible lines put the top at 6 - 5 = 1.
    ASSERT_EQ(window->State().Results().TopIndex(), 1);
    // The list is held only with the pointer over the window and Alt down, so the test sets up
    // both.
    QCursor::setPos(window->mapToGlobal(QPoint(100, 100)));
    QTest::keyPress(window->windowHandle(), Qt::Key_Alt, Qt::AltModifier);
    window->State().AddTagList(MakeResult(10, "0:40:00"));
    EXPECT_EQ(window->State().Results().TopIndex(), 1);
    // Received lines come in batches, which ask once for all their lines.
    const std::vector<ReceivedLine> batch = {{WM_RESULT_LINE, ResultLine(20, "00:20:00", 2)},
                                             {WM_RESULT_LINE, ResultLine(21, "00:20:00", 2)}};
    window->OnReceivedLines(batch);
    // Six results, one more and a batch of two make 9. Following the newest would have moved the
    // top to 9 - 5 = 4, but it stays at 1.
    EXPECT_EQ(window->State().Results().Count(), 9);
    EXPECT_EQ(window->State().Results().TopIndex(), 1);
    QTest::keyRelease(window->windowHandle(), Qt::Key_Alt, Qt::NoModifier);
    window->State().AddTagList(MakeResult(11, "0:40:00"));
    // Releasing Alt does not scroll by itself here. The next new result, the tenth, takes the top
    // to 10 - 5 = 5.
    EXPECT_EQ(window->State().Results().TopIndex(), 5);
    window->OnReceivedLines(batch);
    EXPECT_EQ(window->State().Results().TopIndex(), 5) << "the same lines again are duplicates";
    const std::vector<ReceivedLine> next = {{WM_RESULT_LINE, ResultLine(22, "00:20:00", 2)}};
    window->OnReceivedLines(next);
    EXPECT_EQ(window->State().Results().TopIndex(), 6);
}

} // namespace

namespace {

// Friday 18 December 2026, 14:30:15 UTC.
constexpr std::int64_t kFriday = 1797604215;

// The process's locale taken from the environment, as QApplication takes it when it starts.
class ProcessLocaleScope {
public:
    // With a null argument setlocale only reports the current locale. The name is copied into a
    // string because a later setlocale call may overwrite the buffer it points to.
    ProcessLocaleScope() : m_previous(std::setlocale(LC_ALL, nullptr)) { std::setlocale(LC_ALL, ""); }
    ~ProcessLocaleScope() { std::setlocale(LC_ALL, m_previous.c_str()); }
    ProcessLocaleScope(const ProcessLocaleScope&) = delete;
    ProcessLocaleScope& operator=(const ProcessLocaleScope&) = delete;

private:
    std::string m_previous;
};

class DisplayLogTest : public DisplayWindowFixture {
protected:
    // The language of the month names is shared by the whole process, so it is put back after
    // every test, including one that failed or was skipped.
    ~DisplayLogTest() override { SetLogMonthNames(TimeWords::English); }
};

TEST_F(DisplayLogTest, MonthNamesAreEnglishUntilTheWindowShowsTheDate) {
    const std::string locales = FrenchLocaleFolder();
    if (locales.empty()) {
        GTEST_SKIP() << "no French locale can be built here";
    }
    const LeakCheckPause pause;
    const TimeZoneScope utc("UTC");
    const FakeClock clock(kFriday);
    const EnvironmentScope path("LOCPATH", locales);
    // An empty LC_ALL counts as unset. Any other value would override the French LC_TIME below.
    const EnvironmentScope all("LC_ALL", "");
    const EnvironmentScope time("LC_TIME", "fr_FR.UTF-8");
    // Must come after the environment scopes, since setlocale reads the variables at that moment.
    // Being last, it is also undone first.
    const ProcessLocaleScope process;

    WriteStartBanner();
    auto window = MakeWindow();
    window->show();
    // grab() makes the window draw itself. Drawing results must leave the month names English, and
    // only the later grab, with the date on screen, may change them.
    window->grab();
    WriteLog(0, "results shown");
    window->State().SetInfoMode(INFO_DATE_TIME);
    window->grab();
    WriteLog(0, "date shown");

    const std::string log = LogText();
    // The accented letter is the single byte E9 in the log, not the two bytes of UTF-8. The
    // literal is split after it because the following "ce" are hexadecimal digits and would be
    // read as part of the escape.
    for (const char* line :
         {"18 December 2026 - 14:30:15 : STARTING BREVANE\n", "18 December 2026 - 14:30:15 : results shown\n",
          "18 d\xE9"
          "cembre 2026 - 14:30:15 : date shown\n"}) {
        EXPECT_NE(log.find(line), std::string::npos) << line << " missing from\n" << log;
    }
}

} // namespace
