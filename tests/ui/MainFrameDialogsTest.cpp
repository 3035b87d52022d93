// The dialogs as the main frame opens and feeds them.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "display/ScreenMode.h"
#include "results/Application.h"
#include "results/DelayedDisplay.h"
#include "results/InfoModes.h"
#include "support/LanguageScope.h"
#include "support/ModalDriver.h"
#include "support/ResultRecords.h"
#include "support/SettingsSandbox.h"
#include "ui/Dlg2ndMon.h"
#include "ui/Dlg2ndMonConfig.h"
#include "ui/MainFrame.h"
#include "ui/TrayTexts.h"
#include "ui/UserPrompts.h"

namespace {

// These tests send commands, clicks and timing lines to a real main frame, then compare the
// settings dialog, the display window, the tray menu and the stored settings. Dialog controls are
// found by object name, so renaming one in the dialog breaks the lookup here. Member order
// matters: the sandbox and the English language are in place before the application and the frame
// are built, and outlive them. The last test builds the same chain by hand, because it has to set
// the screen mode before Create().
class MainFrameDialogsTest : public ::testing::Test {
protected:
    MainFrameDialogsTest() {
        UserPrompts::ResetTestState();
        m_frame.Create();
    }
    ~MainFrameDialogsTest() override {
        m_frame.TrayMenu()->hide();
        UserPrompts::ResetTestState();
    }

    CDlg2ndMonConfig& Dialog() { return *m_frame.SettingsDialog(); }
    CDlg2ndMon& Window() { return *m_frame.DisplayWindow(); }
    QComboBox* Information() { return Control<QComboBox>(&Dialog(), "combo1011"); }

    SettingsSandbox m_sandbox;
    LanguageScope m_language{Language::English};
    CApplication m_app;
    CMainFrame m_frame{m_app};
};

TEST_F(MainFrameDialogsTest, DisplaySettingsShowsTheDisplayAndTheDialogLinked) {
    ASSERT_NE(m_frame.SettingsDialog(), nullptr);
    EXPECT_FALSE(Dialog().isVisible());
    // Hidden first, so the visibility check below proves that the command shows the window.
    Window().hide();
    m_frame.OnCommand(ID_TRAY_DISPLAY_SETTINGS);
    EXPECT_TRUE(Window().isVisible());
    EXPECT_TRUE(Dialog().isVisible());
    EXPECT_EQ(Dialog().WorkingConfig(), Window().AppliedConfig());

    // No button is pressed: typing alone has to reach the window's applied configuration.
    Control<QLineEdit>(&Dialog(), "edit1047")->setText("$$BIB");
    EXPECT_EQ(Window().AppliedConfig().Position(LinePosition::TopLeft).m_format, "$$BIB");
}

TEST_F(MainFrameDialogsTest, DoubleClickOnTheDisplayOpensTheDialog) {
    QTest::mouseDClick(&Window(), Qt::LeftButton, {}, QPoint(20, 40));
    EXPECT_TRUE(Dialog().isVisible());
    EXPECT_TRUE(Control<QTimer>(&Dialog(), "timer5474")->isActive());
}

TEST_F(MainFrameDialogsTest, RaceListsRefillTheInformationChoices) {
    // Each race is a name and a time between backslashes. The names "10 km" and "Relay" end up
    // after the four fixed choices; their times are not listed.
    Window().OnInfoLine("NFO:8:10 km\\00:12:03\\Relay\\00:00:00");
    QStringList entries;
    for (int i = 0; i < Information()->count(); ++i) {
        entries << Information()->itemText(i);
    }
    EXPECT_EQ(entries, (QStringList{"Date and time", "Results", "Podium", "All races", "10 km", "Relay"}));
    EXPECT_EQ(Window().State().InfoMode(), INFO_RESULTS);
}

TEST_F(MainFrameDialogsTest, TheDisplaySwitchingModeSelectsTheInformationChoice) {
    Information()->setCurrentIndex(Information()->findData(INFO_DATE_TIME));
    // The result line below can only prove a switch if the window has really left the results mode
    // first.
    ASSERT_EQ(Window().State().InfoMode(), INFO_DATE_TIME);
    Window().OnResultLine(QByteArray::fromStdString(ResultLine(12, "00:31:00", 2)));
    EXPECT_EQ(Window().State().InfoMode(), INFO_RESULTS);
    EXPECT_EQ(Information()->currentData().toInt(), INFO_RESULTS);
}

TEST_F(MainFrameDialogsTest, ConnectionParametersGreyTheirItemWhileTheDialogRuns) {
    // Both flags start false, so the test also fails if the driver's callback never runs.
    bool greyed = false;
    bool exitEnabled = false;
    CModalDriver driver([&](QDialog* dialog) {
        // Emitting the signal by hand updates the items' state without showing the menu over the
        // modal dialog.
        emit m_frame.TrayMenu()->aboutToShow();
        for (QAction* action : m_frame.TrayMenu()->actions()) {
            if (action->data().toInt() == ID_TRAY_CONNECTION) {
                greyed = !action->isEnabled();
            } else if (action->data().toInt() == ID_TRAY_EXIT) {
                exitEnabled = action->isEnabled();
            }
        }
        // Closes the dialog, so that the OnCommand() call that opened it can return.
        dialog->reject();
    });
    m_frame.OnCommand(ID_TRAY_CONNECTION);
    EXPECT_TRUE(greyed);
    EXPECT_TRUE(exitEnabled);
    emit m_frame.TrayMenu()->aboutToShow();
    for (QAction* action : m_frame.TrayMenu()->actions()) {
        if (action->data().toInt() == ID_TRAY_CONNECTION) {
            EXPECT_TRUE(action->isEnabled());
        }
    }
}

} // namespace

// The demo shows the display maximised for its run only: the dialog shows it so, closing the
// dialog (which applies it) keeps it, and the file keeps its own mode until the user picks one.
TEST(RunOnlyScreenModeTest, TheDialogShowsItAndOnlyAChosenModeReachesTheFile) {
    SettingsSandbox sandbox;
    LanguageScope language{Language::English};
    UserPrompts::ResetTestState();
    CApplication app;
    CMainFrame frame{app};
    frame.SetRunOnlyScreenMode(SCREEN_MODE_MAXIMUM);
    frame.Create();
    CDlg2ndMon& window = *frame.DisplayWindow();
    const QRect maximised = window.geometry();
    // The -1 default tells a missing key apart from a stored mode.
    const auto storedMode = [] { return ReadIniInt("2Mon", "DisplayMode", -1); };
    QComboBox* screen = Control<QComboBox>(frame.SettingsDialog(), "combo1003");
    EXPECT_EQ(window.ScreenMode(), SCREEN_MODE_MAXIMUM);
    EXPECT_EQ(screen->currentIndex(), SCREEN_MODE_MAXIMUM);
    EXPECT_EQ(storedMode(), SCREEN_MODE_REDUCED);

    frame.OnCommand(ID_TRAY_DISPLAY_SETTINGS);
    // An unrelated edit: the stored 7 below proves that the dialog did save, so the unchanged
    // display mode is not just a save that never happened.
    Control<QLineEdit>(frame.SettingsDialog(), "edit1060")->setText("7");
    Control<QPushButton>(frame.SettingsDialog(), "button1")->click();
    EXPECT_EQ(window.geometry(), maximised);
    EXPECT_EQ(ReadIniInt("2Mon", "Global.Lines", 0), 7);
    EXPECT_EQ(storedMode(), SCREEN_MODE_REDUCED);

    // The box already stands on the maximised mode, and selecting the current index again emits no
    // change signal. Going through the reduced mode makes the second selection a real choice.
    screen->setCurrentIndex(SCREEN_MODE_REDUCED);
    screen->setCurrentIndex(SCREEN_MODE_MAXIMUM);
    EXPECT_EQ(storedMode(), SCREEN_MODE_MAXIMUM);
    frame.TrayMenu()->hide();
    UserPrompts::ResetTestState();
}
