// The hidden main frame on the offscreen platform, which has no notification area: the tray menu
// then opens from the display window, and everything else behaves as with a tray.
#include "ui/MainFrame.h"

#include <chrono>
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QLabel>
#include <QMenu>

#include "base/Clock.h"
#include "intake/WindowMessages.h"
#include "record/EventRecord.h"
#include "record/RecordFiles.h"
#include "results/Application.h"
#include "support/FakeClock.h"
#include "support/LanguageScope.h"
#include "support/QtWait.h"
#include "support/RecordRows.h"
#include "support/ResultRecords.h"
#include "support/SettingsSandbox.h"
#include "support/TimeZoneScope.h"
#include "ui/AboutDlg.h"
#include "ui/Dlg2ndMon.h"
#include "ui/PavixApp.h"
#include "ui/QtConversions.h"
#include "ui/TrayIcons.h"
#include "ui/TrayTexts.h"
#include "ui/UserPrompts.h"
#include "ui/WebDisplay.h"

namespace {

// The tests run commands, connection states and received lines through the main frame, then read
// back what a user or the record would see: menu items, tooltip, log, messages, files and database
// rows. ActionFor() finds an item by its command number and gives null when no item has it. Menu
// state is read through RefreshedMenu(), because the items are brought up to date on opening. A
// fake clock and a fixed time zone make the times in the tooltips exact. The last two tests need
// no frame and check the about box and the already-started message.
QAction* ActionFor(QMenu* menu, int command) {
    for (QAction* action : menu->actions()) {
        // An action without data reads as 0, so separators are passed over rather than compared.
        if (!action->isSeparator() && action->data().toInt() == command) {
            return action;
        }
    }
    return nullptr;
}

// Members are built in the order declared: the clock, the zone, the sandbox and the language must
// be in force before the application and the frame, which may read them while being built, and
// they are destroyed after both.
class MainFrameTest : public ::testing::Test {
protected:
    MainFrameTest() {
        UserPrompts::ResetTestState();
        // Set before Create(), so that the level already applies to whatever the frame logs while
        // it is being created.
        m_app.Settings().Update([](SettingsValues& values) { values.logLevel = 100; });
        m_frame.Create();
    }
    ~MainFrameTest() override {
        // The right-click test leaves the menu open; it is closed here while the frame still
        // exists.
        m_frame.TrayMenu()->hide();
        UserPrompts::ResetTestState();
    }

    // Opens the menu as a click would, so its items are brought up to date, and closes it again.
    QMenu* RefreshedMenu() {
        // Check marks and enabled states are those of this opening, so a test has to call this
        // again after each command.
        m_frame.OpenTrayMenu(QPoint(10, 10));
        m_frame.TrayMenu()->hide();
        return m_frame.TrayMenu();
    }

    // Friday 18 December 2026, 14:30:15 UTC.
    FakeClock m_clock{1797604215};
    TimeZoneScope m_utc{"UTC"};
    SettingsSandbox m_sandbox;
    LanguageScope m_language{Language::English};
    CApplication m_app;
    CMainFrame m_frame{m_app};
};

TEST_F(MainFrameTest, MenuHasDisplaySettingsAsDefaultAndItsItemsInOrder) {
    QMenu* menu = m_frame.TrayMenu();
    ASSERT_NE(menu->defaultAction(), nullptr);
    EXPECT_EQ(menu->defaultAction()->data().toInt(), ID_TRAY_DISPLAY_SETTINGS);
    EXPECT_EQ(menu->defaultAction()->text(), "Display settings...");

    QStringList shown;
    // Separators are written as "-", so a single comparison checks the texts, the order and the
    // grouping.
    for (QAction* action : menu->actions()) {
        shown << (action->isSeparator() ? QString("-") : action->text());
    }
    EXPECT_EQ(shown, QStringList({"Display settings...", "Connection Parameters...", "-", "Display",
                                  "Clear results", "Web display...", "Open the web display in the browser",
                                  "-", "Start at login", "-", "Exit", "-", "About...."}));
}

TEST_F(MainFrameTest, DisplayShowsAndHidesTheWindowWithItsCheckMark) {
    ASSERT_NE(m_frame.DisplayWindow(), nullptr);
    EXPECT_TRUE(m_frame.DisplayWindow()->isVisible());
    EXPECT_TRUE(ActionFor(RefreshedMenu(), ID_TRAY_DISPLAY)->isChecked());

    // The window starts visible, so the first toggle hides it and the next one shows it again.
    m_frame.OnCommand(ID_TRAY_DISPLAY);
    EXPECT_FALSE(m_frame.DisplayWindow()->isVisible());
    EXPECT_FALSE(ActionFor(RefreshedMenu(), ID_TRAY_DISPLAY)->isChecked());

    // The command without a menu item does the same.
    m_frame.OnCommand(ID_TRAY_DISPLAY_TOGGLE);
    EXPECT_TRUE(m_frame.DisplayWindow()->isVisible());
    EXPECT_TRUE(ActionFor(RefreshedMenu(), ID_TRAY_DISPLAY)->isChecked());
}

TEST_F(MainFrameTest, StartAtLoginWritesAndRemovesTheAutostartEntryWithItsCheckMark) {
    // BREVANE_APP_ID is a string literal that joins the literals on both sides at compile time.
    const std::string entry = m_sandbox.ConfigHome() + "/autostart/" BREVANE_APP_ID ".desktop";
    EXPECT_FALSE(ActionFor(RefreshedMenu(), ID_TRAY_START_AT_LOGIN)->isChecked());

    m_frame.OnCommand(ID_TRAY_START_AT_LOGIN);
    EXPECT_TRUE(ActionFor(RefreshedMenu(), ID_TRAY_START_AT_LOGIN)->isChecked());
    EXPECT_NE(ReadFileText(entry).find("Exec="), std::string::npos);

    // The same command works as a toggle: the second run deletes the file, and neither run shows a
    // message.
    m_frame.OnCommand(ID_TRAY_START_AT_LOGIN);
    EXPECT_FALSE(ActionFor(RefreshedMenu(), ID_TRAY_START_AT_LOGIN)->isChecked());
    EXPECT_FALSE(std::filesystem::exists(entry));
    EXPECT_TRUE(UserPrompts::ShownMessages().empty());
}

TEST_F(MainFrameTest, StartAtLoginThatCannotBeWrittenSaysWhereAndStaysUnchecked) {
    // A file where the configuration folder should be: nothing can be made below it.
    WriteFileText(m_sandbox.ConfigHome(), "");
    m_frame.OnCommand(ID_TRAY_START_AT_LOGIN);
    EXPECT_FALSE(ActionFor(RefreshedMenu(), ID_TRAY_START_AT_LOGIN)->isChecked());
    // A fatal check, because the next line indexes the first message.
    ASSERT_EQ(UserPrompts::ShownMessages().size(), 1u);
    EXPECT_EQ(UserPrompts::ShownMessages()[0].text,
              QString::fromStdString("Cannot write the start-at-login file:\n  " + m_sandbox.ConfigHome() +
                                     "/autostart/" BREVANE_APP_ID ".desktop"));
}

TEST_F(MainFrameTest, ConnectionItemIsGreyedWhileItsDialogRuns) {
    // The flag is set directly, so the greying is tested without running a modal dialog.
    m_frame.SetConnectionDialogOpen(true);
    EXPECT_FALSE(ActionFor(RefreshedMenu(), ID_TRAY_CONNECTION)->isEnabled());
    m_frame.SetConnectionDialogOpen(false);
    EXPECT_TRUE(ActionFor(RefreshedMenu(), ID_TRAY_CONNECTION)->isEnabled());
}

TEST_F(MainFrameTest, ConnectionStateSetsTheToolTipAndTheConnectedValue) {
    m_app.Settings().Update([](SettingsValues& values) { values.host = "timing-pc"; });
    // Before any connection, the silence counts from the start of the fake clock, 14:30:15.
    EXPECT_EQ(m_frame.ToolTip(),
              "Brevane - Not connected\nno contact with the timing software since 14:30:15");

    m_clock.Advance(3000);
    m_frame.OnConnectionState(CONNECTION_CONNECTED);
    EXPECT_TRUE(m_frame.IsConnected());
    EXPECT_EQ(m_frame.ToolTip(), "Brevane - Connected to timing-pc on port 7931");

    // The clock moves 3 s and then 60 s, from 14:30:15 to 14:31:18. The tooltip must give this
    // second moment, when the connection was lost, and not the start time.
    m_clock.Advance(60'000);
    m_frame.OnConnectionState(CONNECTION_CONNECTING);
    EXPECT_FALSE(m_frame.IsConnected());
    EXPECT_EQ(
        m_frame.ToolTip(),
        "Brevane - Connecting to timing-pc on port 7931\nno contact with the timing software since 14:31:18");

    // The log keeps the state alone, as it always did.
    const std::string log = ReadFileText(m_sandbox.LogPath());
    // The newline right after the port number proves that the second line of the tooltip stays out
    // of the log entry.
    EXPECT_NE(log.find("Tray: Brevane - Connected to timing-pc on port 7931\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Tray: Brevane - Connecting to timing-pc on port 7931\n"), std::string::npos) << log;
}

TEST_F(MainFrameTest, TheToolTipSaysWhenAConnectedTimingSoftwareFallsSilent) {
    m_app.Settings().Update([](SettingsValues& values) { values.host = "timing-pc"; });
    CDlg2ndMon& window = *m_frame.DisplayWindow();
    C2ndMonConfig config = window.AppliedConfig();
    // Silence is reported after three minutes; the configuration is a copy and takes effect once
    // applied.
    config.m_staleMinutes = 3;
    window.ApplyDisplayConfig(config);
    m_frame.OnConnectionState(CONNECTION_CONNECTED);
    // This line, received at 14:30:15, is the one the silence is measured from.
    window.OnResultLine("NFO:30 hello");

    // The display window's one-second tick notices the silence.
    m_clock.Advance(3 * 60'000 + 1);
    // Moving the fake clock fires no Qt timer, so the tick is called by hand.
    window.State().OnLinkTimer();
    EXPECT_EQ(
        m_frame.ToolTip(),
        "Brevane - Connected to timing-pc on port 7931\nno line from the timing software since 14:30:15");
    // One new line is enough to remove the notice, with no further tick.
    window.OnResultLine("NFO:30 hello");
    EXPECT_EQ(m_frame.ToolTip(), "Brevane - Connected to timing-pc on port 7931");
}

TEST_F(MainFrameTest, APausedRecordShowsInTheToolTipUntilItResumes) {
    m_app.Settings().Update([](SettingsValues& values) { values.host = "timing-pc"; });
    m_frame.OnConnectionState(CONNECTION_CONNECTED);
    // The path and the database's own error text are part of the status, but the tooltip shows
    // only the reason.
    m_frame.OnRecordStatus(
        {RecordPause::DiskFull, "/data/records/Brevane-2025-06-14.db", "database or disk is full"});
    EXPECT_EQ(m_frame.ToolTip(),
              "Brevane - Connected to timing-pc on port 7931\nRecording paused: disk full");

    // The note stays while the connection changes (after the link's own line), and goes when
    // recording resumes.
    m_frame.OnConnectionState(CONNECTION_NOT_CONNECTED);
    // Only the start and the end are compared; between them stands the link's line with its time.
    EXPECT_TRUE(m_frame.ToolTip().startsWith("Brevane - Not connected\n")) << m_frame.ToolTip().toStdString();
    EXPECT_TRUE(m_frame.ToolTip().endsWith("\nRecording paused: disk full"))
        << m_frame.ToolTip().toStdString();
    // A default status means that nothing is paused, which removes the note.
    m_frame.OnRecordStatus({});
    EXPECT_FALSE(m_frame.ToolTip().contains("Recording")) << m_frame.ToolTip().toStdString();

    // French replaces the fixture's English until the end of this test.
    LanguageScope french(Language::French);
    m_frame.OnRecordStatus({RecordPause::Locked, "", ""});
    // The literal is split because a hex escape takes in every hex digit that follows, and the "e"
    // after \xA9 is one.
    EXPECT_TRUE(
        m_frame.ToolTip().endsWith(QString::fromUtf8("\nEnregistrement en pause : base verrouill\xC3\xA9"
                                                     "e")))
        << m_frame.ToolTip().toStdString();
    const std::string log = ReadFileText(m_sandbox.LogPath());
    EXPECT_NE(log.find("Tray: Recording paused: disk full"), std::string::npos) << log;
}

TEST_F(MainFrameTest, ARelayThatCannotBeReachedShowsInTheToolTipAndTheLog) {
    m_app.Settings().Update([](SettingsValues& values) {
        values.host = "timing-pc";
        values.webEnabled = true;
        values.webPort = 0;
        values.webAddress = "127.0.0.1";
    });
    // The address points at port 1 of this machine, where nothing is expected to listen, so the
    // connection fails without using the network. The section must be in the file before
    // ApplySettings() runs.
    WriteFileText(m_sandbox.IniPath(), "[Relay]\nEnabled=1\nUrl=http://127.0.0.1:1/pub\nToken=t\n");
    m_frame.OnConnectionState(CONNECTION_CONNECTED);
    m_frame.WebDisplay()->ApplySettings();
    // The failure arrives through the event loop, so events are processed until the tooltip
    // mentions the relay.
    EXPECT_TRUE(WaitForEvents([&] { return m_frame.ToolTip().contains("Relay"); }));
    EXPECT_EQ(m_frame.ToolTip(),
              "Brevane - Connected to timing-pc on port 7931\nRelay stopped: the changes wait (see the log)");
    const std::string log = ReadFileText(m_sandbox.LogPath());
    // The cause after "stopped: " is left out of the comparison, since its wording is not the
    // point here.
    EXPECT_NE(log.find("Relay: publishing to http://127.0.0.1:1/pub stopped: "), std::string::npos) << log;
    m_frame.WebDisplay()->Stop();
}

TEST_F(MainFrameTest, TheRecordIsToldOfTheResultsTheDisplayWindowLists) {
    EventRecordOptions options;
    options.folder = m_sandbox.Folder().File("records");
    CEventRecord record(options);
    // The callback holds the record by reference. The subscription is declared after the record,
    // so it is destroyed first and cannot call into a dead record.
    CSubscription listening = m_frame.DisplayState().ObserveListedResults(
        [&record](const TagList& tags, int status) { record.OnResultListed(tags, status); });
    const std::vector<ReceivedLine> first = {{WM_RESULT_LINE, ResultLine(42, "00:31:45")}};
    m_frame.OnLines(first);
    // The rows are written apart from the OnLines() call, so the test waits up to five seconds for
    // them.
    ASSERT_TRUE(record.WaitUntilWritten(std::chrono::seconds(5)));
    // After this, result 43 is still listed by the window but no longer reaches the record, so the
    // query finds 42 alone.
    listening.Cancel();
    const std::vector<ReceivedLine> second = {{WM_RESULT_LINE, ResultLine(43, "00:31:45")}};
    m_frame.OnLines(second);

    // The file name comes from the day of the fake clock, so the test finds the same file on
    // whatever day it runs.
    const std::string day = RecordFilePath(options.folder, RecordDay(WallClockNow().seconds));
    EXPECT_EQ(QueryRecord(day, "SELECT number FROM results"), (RecordRows{{"42"}}));
}

TEST_F(MainFrameTest, WithoutNotificationAreaTheDisplayWindowOpensTheMenu) {
    ASSERT_FALSE(m_frame.HasTrayIcon());
    EXPECT_NE(ReadFileText(m_sandbox.LogPath()).find("No notification area found"), std::string::npos);

    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(5, 5), QPoint(50, 50));
    // sendEvent() delivers at once and does not take ownership, so the event can live on the stack
    // and the menu can be checked on the next line.
    QApplication::sendEvent(m_frame.DisplayWindow(), &rightClick);
    EXPECT_TRUE(m_frame.TrayMenu()->isVisible());
}

TEST_F(MainFrameTest, ExitDestroysTheDisplayWindow) {
    m_frame.OnCommand(ID_TRAY_EXIT);
    // After Exit the accessor gives null, so callers must fetch the window again and not keep an
    // old pointer. The tray menu still exists, and the fixture's destructor relies on that.
    EXPECT_EQ(m_frame.DisplayWindow(), nullptr);
    EXPECT_FALSE(m_frame.TrayMenu()->isVisible());
}

TEST(AboutBoxTest, OpensOneAtATimeWithTheVersion) {
    // Only visible boxes count, because a closed one can remain among the top-level widgets until
    // it is deleted.
    const auto aboutBoxes = [] {
        int count = 0;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            count += qobject_cast<CAboutDlg*>(widget) != nullptr && widget->isVisible();
        }
        return count;
    };
    CPavixApp app;
    app.OnAppAbout();
    app.OnAppAbout();
    EXPECT_EQ(aboutBoxes(), 1);

    CAboutDlg* box = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* about = qobject_cast<CAboutDlg*>(widget); about && about->isVisible()) {
            box = about;
        }
    }
    ASSERT_NE(box, nullptr);
    auto* version = box->findChild<QLabel*>("versionText");
    ASSERT_NE(version, nullptr);
    EXPECT_TRUE(version->text().contains(BREVANE_VERSION));
    // Closing the box must let the next call open one again. The pointer is not used after this,
    // as the box may be gone once events have run.
    box->accept();
    QApplication::processEvents();
    app.OnAppAbout();
    EXPECT_EQ(aboutBoxes(), 1);
    // Closes the box that is still open, so it does not stay on screen for later tests.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<CAboutDlg*>(widget)) {
            widget->close();
        }
    }
}

TEST(AlreadyStartedMessageTest, NamesTheProgramFolderInEitherLanguage) {
    // A folder name outside Windows-1252 (a Greek letter) comes through whole.
    const std::string folder = "/opt/timing \u03a9";
    const QString shown = QDir::toNativeSeparators(QString::fromStdString(folder));
    {
        // The inner block ends the English scope before the French one begins, so the two never
        // overlap.
        LanguageScope language(Language::English);
        EXPECT_EQ(
            AlreadyStartedMessage(folder),
            QStringLiteral("Application Brevane in directory \n    %1\nis already started...").arg(shown));
    }
    LanguageScope language(Language::French);
    // The expected text is converted from Windows-1252 first and the folder inserted afterwards,
    // so the Greek letter never passes through a code page that lacks it.
    EXPECT_EQ(AlreadyStartedMessage(folder),
              UiText("L'application Brevane dans le r\xE9pertoire\n    %1\nest d\xE9j\xE0 d\xE9marr\xE9"
                     "e...")
                  .arg(shown));
}

} // namespace
