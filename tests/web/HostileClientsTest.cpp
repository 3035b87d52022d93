// Clients that try to take the web server from everyone else: too many connections from one
// machine, requests in a flood, other hosts' names, half-sent requests.
#include <gtest/gtest.h>

#include <QHostInfo>

#include "support/WebServerFixture.h"

namespace {

using namespace std::chrono_literals;

// Other addresses of 127/8 stand for other machines; 127.0.0.1 is the operator's own.
constexpr const char* kDevice = "127.0.0.2";
constexpr const char* kNeighbour = "127.0.0.3";

class HostileClientsTest : public WebServerFixture {
protected:
    // The Host is free text, independent of the address connected to, so a test can name any host
    // while still reaching this server.
    static QByteArray GetFor(const QByteArray& host, const QByteArray& target = "/api/state") {
        return "GET " + target + " HTTP/1.1\r\nHost: " + host + "\r\n\r\n";
    }

    // Connections from `from` until `count` are open at the server or it closed one.
    std::vector<std::unique_ptr<QTcpSocket>> Hold(int count, const QString& from) {
        std::vector<std::unique_ptr<QTcpSocket>> held;
        for (int i = 0; i < count; ++i) {
            held.push_back(Connect(from));
        }
        return held;
    }

    // Read from the client's side, where a refused connection may count as open until its closing
    // has been processed. Callers therefore wait for the number to settle.
    static int StillOpen(const std::vector<std::unique_ptr<QTcpSocket>>& sockets) {
        return static_cast<int>(std::count_if(sockets.begin(), sockets.end(), [](const auto& socket) {
            return socket->state() == QAbstractSocket::ConnectedState;
        }));
    }

    int LogLinesWith(const std::string& part) const {
        int lines = 0;
        for (const std::string& message : LogMessages(sandbox.LogPath())) {
            // Adds 1 for each message that holds the text, however often it occurs in it.
            lines += message.find(part) != std::string::npos;
        }
        return lines;
    }
};

TEST_F(HostileClientsTest, OneMachineCannotTakeTheRoomOfOthersNorOfTheOperator) {
    CWebLimits limits;
    // Of 30 places 6 are kept for the operator's machine, which leaves 24 for others. At 12 for
    // each machine, two of them fill that share exactly.
    limits.maxConnections = 30;
    limits.ownMachineRoom = 6;
    limits.maxConnectionsPerPeer = 12;
    // The held connections send nothing, so the time allowed for a request has to outlast the
    // waits below.
    limits.requestMs = 20000;
    Start(limits);
    auto device = Hold(40, kDevice);
    // Of 40 attempts 12 stay open and 28 are closed.
    EXPECT_TRUE(WaitForEvents([&] { return StillOpen(device) == 12; }, 10s)) << StillOpen(device);
    // Another machine still gets in, until the others' share of the server is full.
    auto neighbour = Hold(20, kNeighbour);
    EXPECT_TRUE(WaitForEvents([&] { return StillOpen(neighbour) == 12; }, 10s)) << StillOpen(neighbour);
    // This machine holds no connection yet, so its own limit is not the reason: the 24 places are
    // taken. A name below localhost is one the server answers, so the name is not the reason
    // either.
    EXPECT_FALSE(Send(GetFor("x.localhost"), 3s, "127.0.0.4").answer.startsWith("HTTP/1.1 200"));
    EXPECT_EQ(server->OpenConnections(), 24);
    // The operator's machine is answered all the same.
    EXPECT_TRUE(Send(GetFor("127.0.0.1")).answer.startsWith("HTTP/1.1 200"));
    // Dozens refused, a few lines written.
    EXPECT_GE(LogLinesWith("further ones"), 1);
    // At least 37 connections were turned away by now: 28 of the first machine, 8 of the second
    // and the single one of the third.
    EXPECT_LE(LogLinesWith("further ones"), CThrottledLog::kWrittenPerInterval);
    // Destroying the sockets closes them. The neighbour's 12 remain, and the first machine gets in
    // again at once: the limit counts what is open now, not what was refused before.
    device.clear();
    EXPECT_TRUE(WaitForEvents([&] { return server->OpenConnections() == 12; }));
    EXPECT_TRUE(Send(GetFor("127.0.0.1"), 3s, kDevice).answer.startsWith("HTTP/1.1 200"));
}

TEST_F(HostileClientsTest, AMachineSendingTooManyRequestsIsToldToWaitAndOthersAreNot) {
    CWebLimits limits;
    // Ten requests may come at once, after which one more is earned each half second. Of the 40
    // sent together, the eleventh is refused unless that time has passed.
    limits.requestsPerSecond = 2;
    limits.requestBurst = 10;
    Start(limits);
    // Many requests on one connection, sent at once.
    QByteArray flood;
    for (int i = 0; i < 40; ++i) {
        flood += GetFor("127.0.0.1");
    }
    auto socket = Connect(kDevice);
    socket->write(flood);
    QByteArray answers;
    EXPECT_TRUE(WaitForEvents([&] {
        // readAll() hands over each byte once, so the pieces are collected here. The text looked
        // for may be split between two of them.
        answers += socket->readAll();
        return answers.contains("429 Too Many Requests");
    }));
    // The refusal also ends the connection, so the rest of the flood gets no answers of its own.
    EXPECT_TRUE(WaitForEvents([&] { return socket->state() == QAbstractSocket::UnconnectedState; }));
    // Picks up what arrived between the last look and the closing.
    answers += socket->readAll();
    // The burst alone accounts for ten. The upper bound of 14 leaves room for four more, which is
    // two seconds at two a second.
    EXPECT_GE(answers.count("HTTP/1.1 200"), 10);
    // Two a second come back in the time the test took.
    EXPECT_LE(answers.count("HTTP/1.1 200"), 14);
    EXPECT_TRUE(answers.contains("Retry-After: 1"));
    // Requests are counted by address, so the neighbour still has its full burst.
    EXPECT_TRUE(Send(GetFor("127.0.0.1"), 3s, kNeighbour).answer.startsWith("HTTP/1.1 200"));
    EXPECT_TRUE(Send(GetFor("127.0.0.1")).answer.startsWith("HTTP/1.1 200"));
}

TEST_F(HostileClientsTest, OnlyTheNamesAndAddressesOfThisMachineAreAnswered) {
    Start();
    const QByteArray port = QByteArray::number(Port());
    const QByteArray machine = QHostInfo::localHostName().toLower().toUtf8();
    struct Case {
        const char* name;
        QByteArray request;
        bool answered;
    };
    // Names match as a whole and whatever their case, with or without a numeric port. Starting
    // with the machine's name is not enough, and a second Host header spoils a request whose first
    // one is good. Only HTTP/1.0 may leave the header out.
    const Case cases[] = {
        {"its address and port", GetFor("127.0.0.1:" + port), true},
        {"an IPv6 address", GetFor("[::1]:" + port), true},
        {"localhost", GetFor("LocalHost:" + port), true},
        {"a name below localhost", GetFor("display.localhost"), true},
        {"the machine's name", GetFor(machine), true},
        {"the machine's name on the local network", GetFor(machine + ".local:" + port), true},
        {"HTTP/1.0 without a Host", "GET /api/state HTTP/1.0\r\n\r\n", true},
        {"another site's name", GetFor("scores.attacker.example:" + port), false},
        {"another site's name ending with the machine's", GetFor(machine + ".attacker.example"), false},
        {"two Host headers", "GET /api/state HTTP/1.1\r\nHost: 127.0.0.1\r\nHost: evil.example\r\n\r\n",
         false},
        {"a Host that names none", GetFor("127.0.0.1:http"), false},
        {"the remote's command from another site",
         "POST /control/command HTTP/1.1\r\nHost: evil.example\r\nOrigin: http://evil.example\r\n"
         "Content-Length: 2\r\n\r\n{}",
         false},
        {"a page's live drawings from another site",
         "GET /live HTTP/1.1\r\nHost: evil.example\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
         "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray answer = Send(c.request).answer;
        if (c.answered) {
            EXPECT_TRUE(answer.startsWith("HTTP/1.1 200")) << answer.left(100).constData();
        } else {
            EXPECT_TRUE(answer.startsWith("HTTP/1.1 421")) << answer.left(100).constData();
            // One status line means that nothing after the refused head was taken for another
            // request, such as the two bytes of the POST's body.
            EXPECT_EQ(answer.count("HTTP/1.1 "), 1);
        }
    }
    // Changed while the server runs and valid for the next request. The names are separated by
    // commas and compared without regard to case.
    source.parts.settings.Update(
        [](SettingsValues& values) { values.webNames = "results.club.example, other"; });
    EXPECT_TRUE(Send(GetFor("Results.Club.Example")).answer.startsWith("HTTP/1.1 200"));
}

TEST_F(HostileClientsTest, AConnectionClosesAfterTheAnswerWhenTheClientAsks) {
    CWebLimits limits;
    // Far beyond the one-second wait below, so that a connection running out of time is not
    // mistaken for one closed after its answer.
    limits.requestMs = 60000;
    Start(limits);
    struct Case {
        const char* name;
        QByteArray request;
        bool closed;
    };
    // The two versions have opposite defaults: HTTP/1.1 keeps the connection unless asked to close
    // it, HTTP/1.0 closes it unless asked to keep it.
    const Case cases[] = {
        {"HTTP/1.1 asking to close",
         "GET /api/state HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n", true},
        {"HTTP/1.0", "GET /api/state HTTP/1.0\r\n\r\n", true},
        {"HTTP/1.0 keeping alive", "GET /api/state HTTP/1.0\r\nConnection: keep-alive\r\n\r\n", false},
        {"HTTP/1.1", GetFor("127.0.0.1"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto socket = Connect();
        socket->write(c.request);
        QByteArray answer;
        EXPECT_TRUE(WaitForEvents([&] {
            answer += socket->readAll();
            return Complete(answer);
        }));
        // Where the connection should stay open, the wait has to run its full second and give
        // false.
        EXPECT_EQ(WaitForEvents([&] { return socket->state() == QAbstractSocket::UnconnectedState; }, 1s),
                  c.closed);
    }
}

TEST_F(HostileClientsTest, ARequestSentByteAfterByteIsAnswered) {
    Start();
    // The cuts fall inside the method, right after it with no space yet, and within the path:
    // places where the server cannot yet tell what is being asked.
    for (const QByteArray& first :
         {QByteArray("G"), QByteArray("GE"), QByteArray("GET"), QByteArray("POST /con")}) {
        SCOPED_TRACE(first.constData());
        const QByteArray request =
            first == "POST /con"
                ? QByteArray(
                      "POST /control/command HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 2\r\n\r\n{}")
                : GetFor("127.0.0.1");
        auto socket = Connect();
        // Turns off the joining of small writes, so the first part leaves on its own instead of
        // waiting to be sent with the rest.
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        socket->write(first);
        // Time for the server to read the first part on its own.
        int rounds = 0;
        // The count starts once the first part has left the socket's buffer, and the 21st look
        // ends the pause. The result is ignored because this is only a delay.
        WaitForEvents([&] { return socket->bytesToWrite() == 0 && ++rounds > 20; });
        // Continues exactly where the first part ended: after "GE" comes "T /api/state" and the
        // rest.
        socket->write(request.mid(first.size()));
        QByteArray answer;
        EXPECT_TRUE(WaitForEvents([&] {
            answer += socket->readAll();
            return Complete(answer);
        }));
        // Any status will do, since the empty command may well be refused. What counts is that the
        // parts were read as one request.
        EXPECT_TRUE(answer.startsWith("HTTP/1.1 ")) << answer.constData();
    }
}

TEST_F(HostileClientsTest, AFloodOfRefusedPagesWritesAFewLines) {
    CWebLimits limits;
    limits.maxViews = 1;
    Start(limits);
    auto window = OpenPage();
    // The only view must be taken before the others ask, or one of them could get it.
    ASSERT_TRUE(WaitForEvents([&] { return !window->drawings.empty(); }));
    for (int i = 0; i < 12; ++i) {
        // Another size needs a view of its own, so each of the twelve is refused while the first
        // window stays.
        auto refused = OpenPage("?size=640x360");
        EXPECT_TRUE(
            WaitForEvents([&] { return refused->socket.state() == QAbstractSocket::UnconnectedState; }));
    }
    // Twelve refusals are more than the log lets through, so the count is exactly its limit. This
    // holds as long as they all fall within one interval.
    EXPECT_EQ(LogLinesWith("a further layout or size was refused"), CThrottledLog::kWrittenPerInterval);
}

TEST_F(HostileClientsTest, PagesLeftSilentByTheDozenWriteAFewLines) {
    CWebLimits limits;
    limits.silenceMs = 200;
    limits.watchMs = 100;
    Start(limits);
    std::vector<std::unique_ptr<StuckPeer>> silent;
    for (int i = 0; i < 12; ++i) {
        // Given no requests of its own, the peer opens a page, as the count of pages below shows,
        // and then stays silent.
        silent.push_back(std::make_unique<StuckPeer>(Port()));
    }
    // All twelve have to be counted together, before the first is cut off for its silence.
    ASSERT_TRUE(WaitForEvents([&] { return server->Views().Pages() == 12; }));
    EXPECT_TRUE(WaitForEvents([&] { return server->Views().Pages() == 0; }));
    EXPECT_EQ(LogLinesWith("and was disconnected"), CThrottledLog::kWrittenPerInterval);
}

} // namespace
