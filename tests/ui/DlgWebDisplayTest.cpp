// The web display as the operator turns it on: from the tray menu, through its dialog.
#include "ui/DlgWebDisplay.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QHostInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTcpServer>

#include "config/IniStore.h"
#include "results/Application.h"
#include "support/LanguageScope.h"
#include "support/SettingsSandbox.h"
#include "ui/Dlg2ndMon.h"
#include "ui/MainFrame.h"
#include "ui/TrayTexts.h"
#include "ui/UserPrompts.h"
#include "ui/WebDisplay.h"
#include "web/WebServer.h"

namespace {

// Works the web display as an operator would: a tray command opens the dialog, its widgets are
// filled in by object name, and the Apply button puts the values into effect. The results are then
// checked in the dialog's own texts, in the server behind MainFrame and in the "Web" section of
// the INI file. Find reports a missing widget by name as a test failure before it hands back the
// null pointer, which makes a renamed widget easy to spot.
template <typename Widget> Widget* Find(QWidget* parent, const char* name) {
    Widget* widget = parent->findChild<Widget*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

class WebDisplayDialogTest : public ::testing::Test {
protected:
    // The recorded prompts are shared by the process, so they are cleared before and after each
    // test. Otherwise a message from an earlier test would spoil the count of shown messages.
    WebDisplayDialogTest() {
        UserPrompts::ResetTestState();
        m_frame.Create();
    }
    ~WebDisplayDialogTest() override {
        m_frame.TrayMenu()->hide();
        UserPrompts::ResetTestState();
    }

    // The menu is never really opened, so aboutToShow is emitted by hand to bring its items up to
    // date. Call this again after a change instead of keeping the returned action.
    QAction* OpenItem() {
        emit m_frame.TrayMenu()->aboutToShow();
        for (QAction* action : m_frame.TrayMenu()->actions()) {
            if (action->data().toInt() == ID_TRAY_WEB_OPEN) {
                return action;
            }
        }
        return nullptr;
    }

    CDlgWebDisplay& OpenDialog() {
        m_frame.OnCommand(ID_TRAY_WEB_DISPLAY);
        // An EXPECT and not an ASSERT, because the fatal form can only be used in functions that
        // return void.
        EXPECT_NE(m_frame.WebDisplayDialog(), nullptr);
        return *m_frame.WebDisplayDialog();
    }

    // Turns the display on at a free loopback port through the dialog's fields.
    void TurnOn(CDlgWebDisplay& dialog, int port, const QString& address) {
        Find<QCheckBox>(&dialog, "webEnabled")->setChecked(true);
        Find<QSpinBox>(&dialog, "webPort")->setValue(port);
        Find<QLineEdit>(&dialog, "webAddress")->setText(address);
        // The fields are all filled in before this click, so enabled state, port and address are
        // applied together.
        Find<QPushButton>(&dialog, "webApply")->click();
    }

    // Port 0 lets the system choose a free port. The probe stops listening when it goes out of
    // scope, which leaves the port free for the web display to take.
    static int FreePort() {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        return probe.serverPort();
    }

    // Members are destroyed in reverse order, so the sandbox outlives the application and the
    // frame. The frame is built on m_app and must stay below it.
    SettingsSandbox m_sandbox;
    LanguageScope m_language{Language::English};
    CApplication m_app;
    CMainFrame m_frame{m_app};
};

TEST_F(WebDisplayDialogTest, IsOffUntilTheOperatorTurnsItOnAndThenShowsWhereToPoint) {
    ASSERT_NE(m_frame.WebDisplay(), nullptr);
    EXPECT_FALSE(m_frame.WebDisplay()->IsListening());
    EXPECT_FALSE(OpenItem()->isEnabled());

    CDlgWebDisplay& dialog = OpenDialog();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(Find<QLabel>(&dialog, "webState")->text(), "The web display is off.");
    const int port = FreePort();
    TurnOn(dialog, port, "127.0.0.1");

    EXPECT_TRUE(m_frame.WebDisplay()->IsListening());
    EXPECT_TRUE(OpenItem()->isEnabled());
    const QString page = QStringLiteral("http://127.0.0.1:%1/").arg(port);
    EXPECT_EQ(Find<QLineEdit>(&dialog, "webPage_display")->text(), page);
    EXPECT_EQ(Find<QLineEdit>(&dialog, "webPage_live")->text(), page + "live");
    // Uses findChild directly because the field is meant to be absent, which Find would report as
    // a failure.
    EXPECT_EQ(dialog.findChild<QLineEdit*>("webPage_control"), nullptr) << "the remote is off";
    EXPECT_EQ(m_frame.WebDisplay()->LocalPage(), QUrl(page));
    EXPECT_EQ(ReadIniString("Web", "Enabled", ""), "1");
    EXPECT_EQ(ReadIniInt("Web", "Port", 0), port);
    EXPECT_EQ(ReadIniString("Web", "Address", "?"), "127.0.0.1");

    // Every interface: one address per network, the machine's name, the loopback address last; the
    // first is handed out unless the operator chooses.
    TurnOn(dialog, port, "");
    auto* hosts = Find<QComboBox>(&dialog, "webShareHost");
    // The machine's name and the loopback address are there even without a network, hence at least
    // 2. They are counted from the end because the number of networks varies: with two of them the
    // name is item 2 and the loopback address item 3.
    ASSERT_GE(hosts->count(), 2);
    EXPECT_EQ(hosts->itemText(hosts->count() - 2), QHostInfo::localHostName());
    EXPECT_EQ(hosts->itemText(hosts->count() - 1), "127.0.0.1");
    EXPECT_EQ(Find<QLineEdit>(&dialog, "webPage_overlay")->text(),
              QStringLiteral("http://%1:%2/overlay").arg(hosts->itemText(0)).arg(port));
    // The display window is given the same first host, but with the spectators' "live" page.
    EXPECT_EQ(m_frame.DisplayWindow()->State().SpectatorAddress(),
              QStringLiteral("http://%1:%2/live").arg(hosts->itemText(0)).arg(port).toStdString());
    // A name that is not in the list can be set only because the box is editable. The page
    // addresses follow at once, without Apply.
    hosts->setCurrentText("results.example");
    EXPECT_EQ(Find<QLineEdit>(&dialog, "webPage_display")->text(),
              QStringLiteral("http://results.example:%1/").arg(port));
    Find<QPushButton>(&dialog, "webCopy_display")->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("http://results.example:%1/").arg(port));

    Find<QCheckBox>(&dialog, "webEnabled")->setChecked(false);
    Find<QPushButton>(&dialog, "webApply")->click();
    EXPECT_FALSE(m_frame.WebDisplay()->IsListening());
    EXPECT_EQ(ReadIniString("Web", "Enabled", ""), "0");
}

TEST_F(WebDisplayDialogTest, TheRemoteIsTurnedOnHereWithItsAddressAndANewKeyShutsTheOldOut) {
    CDlgWebDisplay& dialog = OpenDialog();
    const int port = FreePort();
    TurnOn(dialog, port, "127.0.0.1");
    // Turning the display on does not turn the remote on, and without the remote there is no key
    // to renew.
    EXPECT_FALSE(m_frame.WebDisplay()->IsRemoteOn());
    EXPECT_FALSE(Find<QPushButton>(&dialog, "webRenewKey")->isEnabled());
    Find<QCheckBox>(&dialog, "webRemote")->setChecked(true);
    Find<QPushButton>(&dialog, "webApply")->click();
    ASSERT_TRUE(m_frame.WebDisplay()->IsRemoteOn());
    const std::string key = ReadIniString("Web", "RemoteToken", "");
    // Applying creates the key and stores it. The assertion stops the test here, since the address
    // checks below would mean little with an empty key.
    ASSERT_EQ(key.size(), 32u);
    EXPECT_EQ(ReadIniString("Web", "RemoteControl", ""), "1");
    // The key stands after the "#". Browsers keep that part of an address to themselves and do not
    // send it with the request.
    const QString remote = QStringLiteral("http://127.0.0.1:%1/control#").arg(port);
    EXPECT_EQ(Find<QLineEdit>(&dialog, "webPage_control")->text(), remote + QString::fromStdString(key));

    // Renewing works without Apply: the stored key and the address shown change together.
    Find<QPushButton>(&dialog, "webRenewKey")->click();
    const std::string renewed = ReadIniString("Web", "RemoteToken", "");
    EXPECT_NE(renewed, key);
    EXPECT_EQ(Find<QLineEdit>(&dialog, "webPage_control")->text(), remote + QString::fromStdString(renewed));
    EXPECT_NE(dialog.findChild<QLabel*>("webQr_control"), nullptr);
    EXPECT_EQ(dialog.findChild<QLabel*>("webQr_display"), nullptr) << "a television is typed in, not scanned";
}

TEST_F(WebDisplayDialogTest, SaysWhyItCannotListenAndRefusesAnAddressThatIsNone) {
    // Keeps listening until the test ends, so its port is occupied when the dialog tries to use
    // it.
    QTcpServer taken;
    ASSERT_TRUE(taken.listen(QHostAddress::LocalHost, 0));
    CDlgWebDisplay& dialog = OpenDialog();
    TurnOn(dialog, taken.serverPort(), "127.0.0.1");
    EXPECT_FALSE(m_frame.WebDisplay()->IsListening());
    // Only the beginning is compared, because the reason after the colon can differ between
    // systems.
    EXPECT_TRUE(Find<QLabel>(&dialog, "webState")->text().startsWith("The web display cannot listen: "));

    const int before = ReadIniInt("Web", "Port", 0);
    TurnOn(dialog, FreePort(), "the-screen");
    // Exactly one message: the port that was in use was reported in the dialog's state label
    // alone, and only the invalid address brings up a prompt.
    ASSERT_EQ(UserPrompts::ShownMessages().size(), 1u);
    EXPECT_EQ(UserPrompts::ShownMessages().front().text,
              "The address must be an IP address, or empty for every interface.");
    // A refused address stops the whole change, so the new port entered along with it is not saved
    // either.
    EXPECT_EQ(ReadIniInt("Web", "Port", 0), before);
}

} // namespace
