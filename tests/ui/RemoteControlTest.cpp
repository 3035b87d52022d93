// The operator's remote against the real program's frame: commands over loopback HTTP, refused
// unless they come by POST from the remote's own page with its key, and carried out as the tray
// menu and the dialog do.
#include "web/RemoteControl.h"

#include <gtest/gtest.h>

#include <QMenu>
#include <QTcpServer>
#include <QTcpSocket>

#include "config/IniStore.h"
#include "config/Settings.h"
#include "results/Application.h"
#include "support/LanguageScope.h"
#include "support/QtWait.h"
#include "support/SettingsSandbox.h"
#include "ui/Dlg2ndMon.h"
#include "ui/MainFrame.h"
#include "ui/TrayTexts.h"
#include "ui/UserPrompts.h"
#include "ui/WebDisplay.h"

namespace {

// A real frame with its web display on a free loopback port. Tests send raw HTTP through Send,
// Post or Command, then read the effect from the display's state and the log.
class RemoteControlTest : public ::testing::Test {
protected:
    RemoteControlTest() {
        UserPrompts::ResetTestState();
        QTcpServer probe;
        // Port 0 lets the system pick a free port. The probe closes again before the frame is
        // created, because the web display must listen on that same port.
        probe.listen(QHostAddress::LocalHost, 0);
        m_port = probe.serverPort();
        probe.close();
        // Saved before Create, so that the frame comes up with the web display and the remote
        // already on.
        m_app.Settings().SaveWebSettings(true, m_port, "127.0.0.1");
        m_app.Settings().SaveRemoteControl(true);
        m_frame.Create();
    }
    ~RemoteControlTest() override {
        m_frame.TrayMenu()->hide();
        UserPrompts::ResetTestState();
    }

    // Read from the settings at each call, so a renewed key is seen at once. A test that needs the
    // former key must copy it beforehand.
    std::string Key() const { return m_app.Settings().Values().webRemoteToken; }
    QByteArray Origin() const { return "http://127.0.0.1:" + QByteArray::number(m_port); }

    // The whole answer to one request on a connection of its own.
    QByteArray Send(const QByteArray& request) {
        QTcpSocket socket;
        socket.connectToHost("127.0.0.1", static_cast<quint16>(m_port));
        // The connection is made asynchronously, so the wait has to keep the event loop running.
        EXPECT_TRUE(WaitForEvents([&] { return socket.state() == QAbstractSocket::ConnectedState; }));
        socket.write(request);
        QByteArray answer;
        WaitForEvents([&] {
            // Reading comes before the state check, so bytes that arrived together with the
            // closing of the connection are still taken.
            answer += socket.readAll();
            const qsizetype end = answer.indexOf("\r\n\r\n");
            const qsizetype length = answer.indexOf("Content-Length: ");
            // The answer is complete when the server closes or when the announced body is there.
            // With the blank line found at 100 and a Content-Length of 20, that is 100 + 4 + 20 =
            // 124 bytes. The 16 skips the header's name, colon and space.
            return socket.state() == QAbstractSocket::UnconnectedState ||
                   (end >= 0 && length >= 0 &&
                    answer.size() >= end + 4 + answer.mid(length + 16).split('\r').front().toLongLong());
        });
        return answer;
    }

    QByteArray Post(const QByteArray& body, const QByteArray& origin) {
        QByteArray request =
            "POST /control/command HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(m_port) +
            "\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size()) +
            "\r\n";
        // An empty origin leaves the header out altogether, which is how the case without an
        // Origin is made.
        if (!origin.isEmpty()) {
            request += "Origin: " + origin + "\r\n";
        }
        return Send(request + "\r\n" + body);
    }

    // The command is a fragment of JSON without its braces, put behind the token:
    // "command":"show","mode":3 becomes an object of three members. The origin is the right one,
    // so the key and the command decide the answer.
    QByteArray Command(const QByteArray& command, const std::string& key) {
        return Post("{\"token\":\"" + QByteArray::fromStdString(key) + "\"," + command + "}", Origin());
    }

    // With no line end in the answer, indexOf gives -1 and left(-1) returns everything, so a
    // failure shows whatever came. Callers compare 12 characters, the length of "HTTP/1.1 403".
    static QByteArray StatusLine(const QByteArray& answer) { return answer.left(answer.indexOf("\r\n")); }
    static QByteArray Body(const QByteArray& answer) { return answer.mid(answer.indexOf("\r\n\r\n") + 4); }

    CDisplayState& State() { return m_frame.DisplayWindow()->State(); }
    std::string LogText() const { return ReadFileText(m_sandbox.LogPath()); }

    // Members are built in this order and destroyed in reverse: the sandbox is there before the
    // application and outlasts it, and the frame, which refers to the application, goes first.
    SettingsSandbox m_sandbox;
    LanguageScope m_language{Language::English};
    int m_port = 0;
    CApplication m_app;
    CMainFrame m_frame{m_app};
};

TEST_F(RemoteControlTest, RefusesEveryCommandWithoutTheKeyFromItsOwnPageByPost) {
    ASSERT_TRUE(m_frame.WebDisplay()->IsRemoteOn());
    // The display starts on the results, so a command to show the podium would leave a visible
    // trace if it were carried out despite the refusal.
    const QByteArray podium = "\"command\":\"show\",\"mode\":3";
    // Complete and correct in itself, so the cases that send it with a bad Origin or none are
    // refused for the origin alone.
    const QByteArray keyed = "{\"token\":\"" + QByteArray::fromStdString(Key()) + "\"," + podium + "}";
    struct Case {
        const char* name;
        // A function, not a ready answer: each request goes out in its turn within the loop, and
        // the display's state is checked right after it.
        std::function<QByteArray()> send;
        const char* status;
    };
    // The order of the rows matters, as wrong keys add up. Cases expecting 400 or 409 carry the
    // right key and origin, so they get past those checks and fail on the command itself.
    const Case cases[] = {
        {"by GET, the key in the address",
         [&] {
             return Send("GET /control/command?token=" + QByteArray::fromStdString(Key()) +
                         "&command=show&mode=3 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
         },
         "HTTP/1.1 405"},
        {"without an Origin", [&] { return Post(keyed, {}); }, "HTTP/1.1 403"},
        {"from another page", [&] { return Post(keyed, "http://evil.example"); }, "HTTP/1.1 403"},
        {"from another port of this host", [&] { return Post(keyed, "http://127.0.0.1:1"); }, "HTTP/1.1 403"},
        {"without the key", [&] { return Post("{" + podium + "}", Origin()); }, "HTTP/1.1 403"},
        {"with a wrong key", [&] { return Command(podium, std::string(32, '0')); }, "HTTP/1.1 403"},
        {"with the key cut short", [&] { return Command(podium, Key().substr(0, 31)); }, "HTTP/1.1 403"},
        {"not JSON", [&] { return Post("token=" + QByteArray::fromStdString(Key()), Origin()); },
         "HTTP/1.1 403"},
        {"an unknown command", [&] { return Command("\"command\":\"reboot\"", Key()); }, "HTTP/1.1 400"},
        {"a race that is not there", [&] { return Command("\"command\":\"show\",\"mode\":150", Key()); },
         "HTTP/1.1 409"},
        {"an overlong message",
         [&] {
             return Command("\"command\":\"message\",\"text\":\"" + QByteArray(300, 'x') + "\",\"seconds\":5",
                            Key());
         },
         "HTTP/1.1 400"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StatusLine(c.send()).left(12), c.status);
        EXPECT_EQ(State().InfoMode(), INFO_RESULTS) << "nothing happened";
    }
    // The key is in no log line, whatever came.
    EXPECT_EQ(LogText().find(Key()), std::string::npos);
    // The log gives the reason and the address, which the bare 403 does not tell apart from a
    // wrong key.
    EXPECT_NE(LogText().find("Remote control: a command from 127.0.0.1 came from another page"),
              std::string::npos);

    // Four wrong keys so far: the sixth within the minute shuts this address out, the right key too.
    EXPECT_EQ(StatusLine(Command(podium, "guess-5")).left(12), "HTTP/1.1 403");
    // The four before were no key, a wrong one, one cut short and a body that is not JSON.
    // Refusals for the origin do not count: with those three added, the limit would have been
    // reached within the table. The right keys sent in between did not clear the count either.
    EXPECT_EQ(StatusLine(Command(podium, "guess-6")).left(12), "HTTP/1.1 403");
    // The sixth wrong key itself still gets 403; the block shows from the next request on, here
    // with the right key.
    const QByteArray blocked = Command(podium, Key());
    EXPECT_EQ(StatusLine(blocked).left(12), "HTTP/1.1 429");
    EXPECT_TRUE(blocked.contains("Retry-After: 60"));
    EXPECT_EQ(State().InfoMode(), INFO_RESULTS);
    EXPECT_NE(LogText().find("a wrong key from 127.0.0.1, refused for a minute"), std::string::npos);
}

TEST_F(RemoteControlTest, CommandsDoWhatTheTrayAndTheDialogDoAndAreLoggedWithTheAddress) {
    // Two races are announced, so the list of screens has races to offer; the second, 5KM, is
    // expected as mode 101.
    State().OnInfoLine("NFO:8 10KM\\00:12:30\\5KM\\00:20:00");
    const QByteArray state = Body(Command("\"command\":\"state\"", Key()));
    EXPECT_TRUE(state.contains("\"screens\":[{\"mode\":2,\"name\":\"Date and time\"}")) << state.constData();
    EXPECT_TRUE(state.contains("{\"mode\":101,\"name\":\"5KM\"}")) << state.constData();

    EXPECT_EQ(StatusLine(Command("\"command\":\"show\",\"mode\":3", Key())).left(12), "HTTP/1.1 200");
    EXPECT_EQ(State().InfoMode(), INFO_PODIUM);
    EXPECT_NE(LogText().find("Remote control from 127.0.0.1: show mode 3"), std::string::npos);

    Command("\"command\":\"hold\",\"on\":true", Key());
    EXPECT_TRUE(State().Held());
    // The text travels as UTF-8, where the accented letter is the two bytes C3 A0, and is kept in
    // the display's state as the single byte E0. The answer to the command already carries the new
    // state, with the full 30 seconds.
    const QByteArray shown = Body(Command(
        "\"command\":\"message\",\"text\":\"Remise des prix \xC3\xA0 12 h 00\",\"seconds\":30", Key()));
    EXPECT_EQ(State().Message(), "Remise des prix \xE0 12 h 00");
    EXPECT_TRUE(shown.contains("\"messageSeconds\":30")) << shown.constData();

    Command("\"command\":\"display\",\"on\":false", Key());
    EXPECT_FALSE(m_frame.DisplayWindow()->isVisible());
    Command("\"command\":\"display\",\"on\":true", Key());
    EXPECT_TRUE(m_frame.DisplayWindow()->isVisible());

    // The list needs a row first, as an empty one would pass the check below without the command
    // doing anything.
    State().AddDummyResult();
    State().ChooseInfoMode(INFO_PODIUM);
    Command("\"command\":\"clear\"", Key());
    EXPECT_TRUE(State().Results().Empty());
    EXPECT_EQ(LogText().find(Key()), std::string::npos);
}

TEST_F(RemoteControlTest, IsOffByDefaultAndARenewedKeyShutsTheOldOneOut) {
    // Copied before the renewal, since Key() answers the new one afterwards.
    const std::string old = Key();
    m_app.Settings().RenewRemoteToken();
    // The settings have changed, but the running web display is told separately. Both changes in
    // this test are followed by this call before their effect is checked.
    m_frame.WebDisplay()->ApplyRemoteSettings();
    EXPECT_EQ(StatusLine(Command("\"command\":\"show\",\"mode\":3", old)).left(12), "HTTP/1.1 403");
    EXPECT_EQ(StatusLine(Command("\"command\":\"show\",\"mode\":3", Key())).left(12), "HTTP/1.1 200");
    // The page itself is fetched by a plain GET without a key; the key is asked for with the
    // commands.
    EXPECT_EQ(StatusLine(Send("GET /control HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n")).left(12), "HTTP/1.1 200");

    m_app.Settings().SaveRemoteControl(false);
    m_frame.WebDisplay()->ApplyRemoteSettings();
    // With the remote off, even the right key gets 404, as if the address did not exist.
    EXPECT_EQ(StatusLine(Command("\"command\":\"show\",\"mode\":1", Key())).left(12), "HTTP/1.1 404");
    EXPECT_EQ(StatusLine(Send("GET /control HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n")).left(12), "HTTP/1.1 404");
    // The podium was set by the accepted command above. Had the last one, for mode 1, been carried
    // out, the mode would no longer be this.
    EXPECT_EQ(State().InfoMode(), INFO_PODIUM);
    // The fixture turns the remote on, so the default has to be read from newly made settings.
    EXPECT_FALSE(SettingsValues{}.webRemoteControl) << "off unless the operator turns it on";
}

} // namespace
