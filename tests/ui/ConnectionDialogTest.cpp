// The connection command and its dialog: the question, the reconnection, refused fields.
#include <atomic>

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "config/IniStore.h"
#include "config/Settings.h"
#include "intake/ConnectionClient.h"
#include "support/LanguageScope.h"
#include "support/LoopbackServer.h"
#include "support/ModalDriver.h"
#include "support/SettingsSandbox.h"
#include "ui/ConnectionFlow.h"
#include "ui/DlgSockInterface.h"
#include "ui/UserPrompts.h"

namespace {

// Keeps the connected value as the main frame would, from the thread's state reports.
class ConnectedSink : public CConnectionSink {
public:
    void PostLine(WindowMessage, std::string) override {}
    // Any state other than CONNECTION_CONNECTED clears the flag, so a lost connection shows as
    // well as a new one.
    void PostConnectionState(ConnectionState state) override { connected = state == CONNECTION_CONNECTED; }
    // Atomic because the client's thread writes it while the test's thread polls it.
    std::atomic<bool> connected{false};
};

class ConnectionDialogTest : public ::testing::Test {
protected:
    // The prompts keep their state behind static calls, so it is reset on both sides of a test;
    // otherwise counts such as "exactly one message" would depend on what ran before.
    void SetUp() override { UserPrompts::ResetTestState(); }
    void TearDown() override {
        // The client is stopped while its sink is still set, and only then is the sink taken away.
        connection.Stop();
        connection.SetSink(nullptr);
        UserPrompts::ResetTestState();
    }

    // Brings the client to a live connection with the loopback server. It returns only once the
    // sink has heard of it, because the server's accept and the client's report come from
    // different threads.
    void Connect() {
        settings.Update([this](SettingsValues& values) {
            values.host = "127.0.0.1";
            values.port = server.Port();
            values.reconnectSeconds = 3;
        });
        // Set before Start, so that the first state report already has somewhere to go.
        connection.SetSink(&sink);
        ASSERT_TRUE(connection.Start());
        ASSERT_TRUE(server.Accept());
        ASSERT_TRUE(WaitUntil([this] { return sink.connected.load(); }));
    }

    // Runs the command as the main frame would. The lambda reads the flag when it is called, not a
    // value copied beforehand; with no connection the command goes straight to the dialog, without
    // the question.
    void RunCommand() {
        RunConnectionCommand(nullptr, settings, connection, dialogOpen,
                             [this] { return sink.connected.load(); });
    }

    // Controls are found by object name, "button" or "edit" followed by the id: button 1 is OK,
    // button 2 is Cancel.
    static void Click(QDialog* dialog, int id) {
        Control<QPushButton>(dialog, QString("button%1").arg(id))->click();
    }
    static QLineEdit* Edit(QDialog* dialog, int id) {
        return Control<QLineEdit>(dialog, QString("edit%1").arg(id));
    }

    // The order of the members matters: the sandbox comes first, so the settings file is
    // redirected before the settings and the client are built, and it goes back last. The sink and
    // the server are declared before the client, so they outlive it.
    SettingsSandbox sandbox;
    CLoopbackServer server;
    ConnectedSink sink;
    bool dialogOpen = false;
    CProgramSettings settings;
    CConnectionClient connection{settings};
};

TEST_F(ConnectionDialogTest, CancelAtTheQuestionOpensNothingAndKeepsTheConnection) {
    LanguageScope english(Language::English);
    Connect();
    bool opened = false;
    CModalDriver driver([&](QDialog* dialog) {
        opened = true;
        // Closes a dialog that should not have appeared, so the test fails on the flag instead of
        // waiting in a modal loop.
        dialog->reject();
    });
    // The answer has to be preset before the command runs, since the question is asked and
    // answered inside it.
    UserPrompts::PresetAnswer(UserPrompts::Answer::Cancel);
    RunCommand();

    ASSERT_EQ(UserPrompts::ShownMessages().size(), 1u);
    const UserPrompts::ShownMessage& question = UserPrompts::ShownMessages()[0];
    EXPECT_TRUE(
        question.text.startsWith(u"A connection has been established with Sprintel or Sprintel\u2011Pro.\n"));
    EXPECT_EQ(question.caption, "Brevane");
    EXPECT_EQ(question.buttons, UserPrompts::Buttons::OkCancel);
    // A close would arrive over the socket a little later, so the test allows it 100 ms before
    // concluding that the connection stayed open.
    EXPECT_FALSE(server.WaitClientClosed(std::chrono::milliseconds(100)));
    EXPECT_EQ(server.Accepted(), 1);
    // Lets events still queued run, so that a dialog opened late would be noticed before the
    // check.
    QApplication::processEvents();
    EXPECT_FALSE(opened);
}

TEST_F(ConnectionDialogTest, CancelInTheDialogStillReconnects) {
    Connect();
    const std::string before = ReadFileText(sandbox.IniPath());
    bool openWhileShown = false;
    CModalDriver driver([&](QDialog* dialog) {
        // Read from inside the driver, the only moment the dialog is up; after the command the
        // flag must be false again.
        openWhileShown = dialogOpen;
        EXPECT_EQ(Edit(dialog, CDlgSockInterface::kPortId)->text().toInt(), server.Port());
        // A port that must be thrown away: if Cancel kept it, the client would go to port 1 and
        // the second accept below would fail.
        Edit(dialog, CDlgSockInterface::kPortId)->setText("1");
        Click(dialog, 2);
    });
    UserPrompts::PresetAnswer(UserPrompts::Answer::Ok);
    RunCommand();

    EXPECT_TRUE(openWhileShown);
    EXPECT_FALSE(dialogOpen);
    EXPECT_TRUE(server.WaitClientClosed());
    ASSERT_TRUE(server.Accept());
    // One connection from Connect() and one made after the cancelled dialog.
    EXPECT_EQ(server.Accepted(), 2);
    EXPECT_EQ(settings.Values().port, server.Port());
    EXPECT_EQ(ReadFileText(sandbox.IniPath()), before);
}

TEST_F(ConnectionDialogTest, ANewPortReachesTheWaitingClientWithoutARestart) {
    // A port where nothing listens: the client fails and waits its 10 seconds.
    const SocketHandle closed = ListenTcp("127.0.0.1", 0);
    // Port 0 lets the system pick a free port; once its number is read the listener is closed, so
    // connections to it are refused.
    const int unusedPort = LocalPort(closed);
    CloseSocket(closed);
    settings.Update([unusedPort](SettingsValues& values) {
        values.host = "127.0.0.1";
        values.port = unusedPort;
        values.reconnectSeconds = 10;
    });
    connection.SetSink(&sink);
    ASSERT_TRUE(connection.Start());

    CModalDriver driver([&](QDialog* dialog) {
        Edit(dialog, CDlgSockInterface::kPortId)->setText(QString::number(server.Port()));
        Click(dialog, 1);
    });
    RunCommand();
    // Nothing was connected, so there was no connection to ask about.
    EXPECT_TRUE(UserPrompts::ShownMessages().empty());
    EXPECT_EQ(ReadIniInt("Connection", "Port", 0), server.Port());
    // The 3 seconds allowed are well under the 10 second retry wait, so an accept in time shows
    // that the new port cut the wait short.
    ASSERT_TRUE(server.Accept(std::chrono::seconds(3)));
    EXPECT_TRUE(WaitUntil([this] { return sink.connected.load(); }));
}

TEST_F(ConnectionDialogTest, RefusedFieldsKeepTheDialogOpenUntilTheyAreWholeNumbersInRange) {
    // 2 and 61 lie just outside the range of 3 to 60, while "79x" is no whole number at all and
    // gets the other message. One table serves both rounds of the language loop: the French texts
    // are expected under English too.
    const struct {
        int field;
        const char* text;
        const char* message;
    } refusals[] = {
        {CDlgSockInterface::kReconnectId, "2", "Tapez un nombre entier compris entre 3 et 60."},
        {CDlgSockInterface::kReconnectId, "61", "Tapez un nombre entier compris entre 3 et 60."},
        {CDlgSockInterface::kPortId, "79x", "Tapez un nombre entier."},
    };
    for (Language language : {Language::English, Language::French}) {
        LanguageScope scope(language);
        UserPrompts::ResetTestState();
        CModalDriver driver([&](QDialog* dialog) {
            Edit(dialog, CDlgSockInterface::kHostId)->setText("timing-pc");
            for (const auto& refusal : refusals) {
                SCOPED_TRACE(refusal.text);
                QLineEdit* field = Edit(dialog, refusal.field);
                // Put back after the refusal, so each case has a single bad field: "61" is gone
                // before "79x" is tried in the port.
                const QString previous = field->text();
                field->setText(refusal.text);
                Click(dialog, 1);
                EXPECT_TRUE(dialog->isVisible());
                ASSERT_FALSE(UserPrompts::ShownMessages().empty());
                EXPECT_EQ(UserPrompts::ShownMessages().back().text, refusal.message);
                EXPECT_EQ(UserPrompts::ShownMessages().back().icon, UserPrompts::Icon::Exclamation);
                // The refused field gets the focus with its whole text selected, so typing
                // replaces it.
                EXPECT_EQ(dialog->focusWidget(), field);
                EXPECT_EQ(field->selectedText(), refusal.text);
                field->setText(previous);
            }
            // 60 is the upper limit and is accepted. This OK closes the dialog, which lets
            // RunCommand return.
            Edit(dialog, CDlgSockInterface::kReconnectId)->setText("60");
            Click(dialog, 1);
        });
        RunCommand();
        EXPECT_EQ(settings.Values().reconnectSeconds, 60);
        EXPECT_EQ(settings.Values().host, "timing-pc");
        EXPECT_EQ(ReadIniInt("Connection", "ReconnectSeconds", 0), 60);
        EXPECT_EQ(ReadIniString("Connection", "Host", ""), "timing-pc");
    }
}

TEST_F(ConnectionDialogTest, TextsFollowTheLanguage) {
    for (const auto& [language, title, cancel, reconnect] :
         {std::tuple{Language::English, "Locate Sprintel and Sprintel-Pro", "Cancel",
                     "Try to reconnect every"},
          std::tuple{Language::French, "Localisation de Sprintel et Sprintel-Pro", "Annuler",
                     "Tenter de se reconnecter toutes les "}}) {
        // Set before the dialog is built, so its texts are made in this language.
        LanguageScope scope(language);
        CDlgSockInterface dialog;
        EXPECT_EQ(dialog.windowTitle(), title);
        EXPECT_EQ(Control<QPushButton>(&dialog, "button2")->text(), cancel);
        QStringList labels;
        for (const QLabel* label : dialog.findChildren<QLabel*>()) {
            labels << label->text();
        }
        // Compares whole label texts, so the space that ends the French one counts.
        EXPECT_TRUE(labels.contains(reconnect)) << labels.join(" | ").toStdString();
    }
}

} // namespace
