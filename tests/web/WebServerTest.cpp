// The web server's pages, files and live drawings, and how it stands up to misbehaving clients.
#include "web/WebServer.h"

#include <gtest/gtest.h>

#include "results/InfoModes.h"
#include "support/RawSockets.h"
#include "support/ResultRecords.h"
#include "support/WebServerFixture.h"

namespace {

using namespace std::chrono_literals;

// Adds nothing to the fixture but a suite name. Each test calls Start itself, so it can set its
// own limits or use the defaults.
class WebServerTest : public WebServerFixture {};

// Each row pairs a request with the start of its expected status line and content type. Refusals
// are checked for their type as well: in these rows a 404 under /api is JSON and elsewhere it is
// HTML.
TEST_F(WebServerTest, AnswersOnlyItsOwnFilesToGet) {
    Start();
    struct Case {
        const char* name;
        QByteArray request;
        // Compared as a prefix, so "HTTP/1.1 200" matches whatever reason phrase follows.
        QByteArray status;
        QByteArray type;
    };
    const Case cases[] = {
        {"the page", Get("/"), "HTTP/1.1 200", "text/html"},
        {"its script", Get("/display.js"), "HTTP/1.1 200", "text/javascript"},
        {"a configuration of the folder", Get("/?config=VIP&size=1280x720"), "HTTP/1.1 200", "text/html"},
        {"an unknown configuration", Get("/?config=Podium"), "HTTP/1.1 404", "text/html"},
        {"a configuration outside the folder", Get("/?config=..%2FVIP"), "HTTP/1.1 404", "text/html"},
        {"a bad size", Get("/?size=huge"), "HTTP/1.1 400", "text/html"},
        {"a font never named by a drawing", Get("/font/0"), "HTTP/1.1 404", "text/html"},
        {"a picture never named", Get("/picture/1"), "HTTP/1.1 404", "text/html"},
        {"a path of the system", Get("/../../etc/passwd"), "HTTP/1.1 404", "text/html"},
        {"a font by path", Get("/font/..%2F..%2Fetc%2Fpasswd"), "HTTP/1.1 404", "text/html"},
        {"the live drawings without an upgrade: the spectators' page", Get("/live"), "HTTP/1.1 200",
         "text/html"},
        {"the overlay", Get("/overlay?lines=2&config=VIP"), "HTTP/1.1 200", "text/html"},
        {"the newest lines of the display", Get("/?lines=3"), "HTTP/1.1 200", "text/html"},
        {"a negative line count", Get("/overlay?lines=-1"), "HTTP/1.1 400", "text/html"},
        {"a line count past any integer", Get("/overlay?lines=99999999999"), "HTTP/1.1 400", "text/html"},
        {"an overlay configuration outside the folder", Get("/overlay?config=../x"), "HTTP/1.1 404",
         "text/html"},
        {"a path below the overlay", Get("/overlay/x"), "HTTP/1.1 404", "text/html"},
        {"the results", Get("/api/results"), "HTTP/1.1 200", "application/json"},
        {"the state", Get("/api/state?anything=1"), "HTTP/1.1 200", "application/json"},
        {"another address of the feed", Get("/api/result"), "HTTP/1.1 404", "application/json"},
        {"the feed's stream without an upgrade", Get("/api/stream"), "HTTP/1.1 404", "application/json"},
    };
    // The checks are EXPECT, not ASSERT, so one failing row does not hide the ones after it; the
    // trace names the row.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Exchange exchange = Send(c.request);
        EXPECT_TRUE(exchange.answer.startsWith(c.status)) << exchange.answer.left(200).constData();
        EXPECT_TRUE(exchange.answer.contains("Content-Type: " + c.type));
    }
    EXPECT_TRUE(Body(Send(Get("/?config=Podium")).answer).contains("Aucune configuration d'affichage"));
}

TEST_F(WebServerTest, ClosesWhatIsNotAGetRequestUnanswered) {
    Start();
    // The second request gives its length, 11, because it contains zero bytes: built from a plain
    // C string it would end after four. The third fails only by its lower-case method, as HTTP
    // methods are case-sensitive.
    for (const QByteArray& request : {QByteArray("POST / HTTP/1.1\r\nHost: x\r\nContent-Length: 2\r\n\r\nhi"),
                                      QByteArray("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03", 11),
                                      QByteArray("get / HTTP/1.1\r\n\r\n"), QByteArray(4096, '\xff')}) {
        // Hex keeps the trace readable when the request is not text.
        SCOPED_TRACE(request.left(12).toHex().constData());
        const Exchange exchange = Send(request);
        EXPECT_TRUE(exchange.closed);
        // Closed without a single byte, unlike the refused GET requests of the test above, which
        // get a status and a page.
        EXPECT_TRUE(exchange.answer.isEmpty());
    }
    EXPECT_TRUE(Send(Get("/")).answer.startsWith("HTTP/1.1 200"));
}

TEST_F(WebServerTest, SlowAndIdleClientsAndOverlongRequestsAreClosedInTime) {
    // The limits are set well apart so that the elapsed time tells which one closed a connection:
    // 400 ms for a request to arrive, 1500 ms for a connection resting between two requests.
    CWebLimits limits;
    limits.requestMs = 400;
    limits.idleMs = 1500;
    limits.maxRequestBytes = 4096;
    Start(limits);
    // A browser's connection between two requests: kept longer than a request may take.
    auto kept = Connect();
    kept->write(Get("/api/state"));

    // A request that never ends, one header byte at a time.
    auto slow = Connect();
    // No blank line ends these headers, so the request stays incomplete however many bytes the
    // loop below adds.
    slow->write("GET / HTTP/1.1\r\nX-Slow: ");
    // A client that says nothing at all.
    auto idle = Connect();
    // A URL longer than any request may be: answered 431, then closed.
    auto overlong = Connect();
    overlong->write("GET /" + QByteArray(64 * 1024, 'a') + " HTTP/1.1\r\nHost: x\r\n\r\n");

    QElapsedTimer clock;
    clock.start();
    // The condition runs again and again while events are handled, and each run feeds the slow
    // client one more byte. It must be closed all the same: steady progress does not extend the
    // time a request may take.
    EXPECT_TRUE(WaitForEvents(
        [&] {
            if (slow->state() == QAbstractSocket::ConnectedState) {
                slow->write("a");
            }
            return slow->state() == QAbstractSocket::UnconnectedState &&
                   idle->state() == QAbstractSocket::UnconnectedState &&
                   overlong->state() == QAbstractSocket::UnconnectedState;
        },
        5s));
    // The wait ends with the last of the three closings, so this shows that not all of them were
    // dropped at once. The 50 ms below the limit allow for the clock starting after the sockets
    // connected.
    EXPECT_GE(clock.elapsed(), 350);
    EXPECT_TRUE(overlong->readAll().startsWith("HTTP/1.1 431 "));
    // Its request was complete, so the 400 ms no longer apply to it and only the idle limit does.
    EXPECT_EQ(kept->state(), QAbstractSocket::ConnectedState);
    EXPECT_TRUE(kept->readAll().startsWith("HTTP/1.1 200"));
    EXPECT_TRUE(WaitForEvents([&] { return kept->state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_GE(clock.elapsed(), 1400);
    // The server may count a connection a little longer than the client sees it open, so the count
    // is waited for, not read once.
    EXPECT_TRUE(WaitForEvents([&] { return server->OpenConnections() == 0; }));
    EXPECT_TRUE(Send(Get("/")).answer.startsWith("HTTP/1.1 200"));
}

TEST_F(WebServerTest, AThousandOpenConnectionsLeaveItAnsweringAndTheCapHolds) {
    CWebLimits limits;
    limits.maxConnections = 1000;
    // Long enough for all thousand to be open together before the first ones run out of time.
    limits.requestMs = 5000;
    Start(limits);
    std::vector<std::unique_ptr<QTcpSocket>> open;
    for (int i = 0; i < 1000; ++i) {
        // Held by pointer because a QTcpSocket can be neither copied nor moved. connectToHost
        // returns at once; the connections are made while the wait below handles events.
        open.push_back(std::make_unique<QTcpSocket>());
        open.back()->connectToHost("127.0.0.1", Port());
    }
    ASSERT_TRUE(WaitForEvents([&] { return server->OpenConnections() == 1000; }, 20s))
        << server->OpenConnections();
    // Over the cap: closed at once, and said once in the log.
    const Exchange refused = Send(Get("/"));
    EXPECT_TRUE(refused.closed);
    EXPECT_TRUE(LogHas("1000 connections open, further ones are refused"));
    // Their time runs out, and the server answers again.
    EXPECT_TRUE(WaitForEvents([&] { return server->OpenConnections() == 0; }, 20s));
    // The client sockets in `open` still exist here, so it was the server that ended those
    // connections and made room.
    EXPECT_TRUE(Send(Get("/")).answer.startsWith("HTTP/1.1 200"));
}

TEST_F(WebServerTest, APageGetsTheGreetingTheDrawingAndEveryChange) {
    Start();
    for (int bib = 1; bib <= 3; ++bib) {
        source.state.OnResultLine(ResultLine(bib, "00:40:1" + std::to_string(bib)));
    }
    auto page = OpenPage();
    ASSERT_TRUE(WaitForEvents([&] { return !page->drawings.empty(); }));
    // The greeting is the only text message; drawings are collected apart from it. The three
    // results reported before the page opened are already in its first drawing.
    ASSERT_EQ(page->texts.size(), 1);
    EXPECT_TRUE(page->texts.front().startsWith("{\"run\":\""));
    const DecodedDrawList first = Decoded(page->drawings.front());
    EXPECT_EQ(first.width, 1920);
    EXPECT_EQ(first.height, 1080);
    EXPECT_TRUE(Shows(page->drawings.front(), "3"));
    EXPECT_EQ(server->Views().Pages(), 1);

    source.state.OnResultLine(ResultLine(77, "00:41:00"));
    EXPECT_TRUE(WaitForEvents([&] { return Shows(page->drawings.back(), "77"); }));
    // One result makes exactly one further drawing: the first plus the one with bib 77.
    EXPECT_EQ(page->drawings.size(), 2u) << "nothing else changed";

    // The fonts the drawing names are served, as the files the window's fonts come from.
    const std::uint16_t font = first.texts.front().fontFile;
    const Exchange file = Send(Get("/font/" + QByteArray::number(font)));
    EXPECT_TRUE(file.answer.startsWith("HTTP/1.1 200"));
    // The length 4 is needed: the first byte is zero, so a plain C string would be empty and
    // startsWith would accept any body.
    EXPECT_TRUE(Body(file.answer).startsWith(QByteArray("\x00\x01\x00\x00", 4)));
    // Named with this run of the program, a proxy may keep it for good; another run's is not served.
    const QByteArray run = page->texts.front().section('"', 3, 3).toUtf8();
    const Exchange kept = Send(Get("/font/" + QByteArray::number(font) + "?run=" + run));
    EXPECT_TRUE(kept.answer.contains("Cache-Control: public, max-age=31536000, immutable"));
    EXPECT_TRUE(file.answer.contains("Cache-Control: no-store"));
    EXPECT_TRUE(
        Send(Get("/font/" + QByteArray::number(font) + "?run=x" + run)).answer.startsWith("HTTP/1.1 404"));

    page->socket.close();
    EXPECT_TRUE(WaitForEvents([&] { return server->Views().Pages() == 0; }));
}

TEST_F(WebServerTest, AClockScreenGoesOnChangingWithoutNews) {
    Start();
    source.state.SetInfoMode(INFO_DATE_TIME);
    auto page = OpenPage();
    // Nothing in the source changes after this, so further drawings can come only from the clock
    // itself.
    ASSERT_TRUE(WaitForEvents([&] { return !page->drawings.empty(); }));
    // The time of day moves on each second.
    EXPECT_TRUE(WaitForEvents([&] { return page->drawings.size() >= 3; }, 4s));
}

TEST_F(WebServerTest, ViewsOfOneLayoutShareADrawingAndOthersHaveTheirOwn) {
    Start();
    for (int bib = 1; bib <= 7; ++bib) {
        source.state.OnResultLine(ResultLine(bib, "00:40:1" + std::to_string(bib)));
    }
    auto window = OpenPage();
    auto again = OpenPage();
    auto vip = OpenPage("?config=VIP&size=1280x720");
    auto unknown = OpenPage("?config=Podium");
    ASSERT_TRUE(WaitForEvents([&] {
        return !window->drawings.empty() && !again->drawings.empty() && !vip->drawings.empty() &&
               unknown->socket.state() == QAbstractSocket::UnconnectedState;
    }));
    // Three pages were accepted but they need only two views: the first two share the default
    // layout. The unknown configuration was closed and left no view behind.
    EXPECT_EQ(server->Views().Views(), 2);
    EXPECT_EQ(window->drawings.front(), again->drawings.front());
    const DecodedDrawList ownLayout = Decoded(vip->drawings.front());
    EXPECT_EQ(ownLayout.width, 1280);
    // Three lines of the newest results: bib 5 to 7, each on a band of its own.
    EXPECT_TRUE(Shows(vip->drawings.front(), "7"));
    EXPECT_TRUE(Shows(vip->drawings.front(), "5"));
    EXPECT_FALSE(Shows(vip->drawings.front(), "4"));
    // The default layout has room for more lines, so bib 3 is still there though the VIP layout
    // has dropped it.
    EXPECT_TRUE(Shows(window->drawings.front(), "3"));
    EXPECT_TRUE(unknown->drawings.empty());
}

TEST_F(WebServerTest, PagesAskingForOneLayoutTooManyAreRefusedAndTheOthersServed) {
    CWebLimits limits;
    // The cap counts layouts and sizes, not pages: the default and 640x360 use it up, 641x360 is
    // refused for one pixel, and a second page at 640x360 joins the existing view.
    limits.maxViews = 2;
    Start(limits);
    auto window = OpenPage();
    auto small = OpenPage("?size=640x360");
    ASSERT_TRUE(WaitForEvents([&] { return !window->drawings.empty() && !small->drawings.empty(); }));
    auto third = OpenPage("?size=641x360");
    auto again = OpenPage("?size=640x360");
    EXPECT_TRUE(WaitForEvents([&] {
        return third->socket.state() == QAbstractSocket::UnconnectedState && !again->drawings.empty();
    }));
    EXPECT_TRUE(third->drawings.empty());
    EXPECT_EQ(server->Views().Views(), 2);
    EXPECT_TRUE(LogHas("a page asking for a further layout or size was refused"));
}

// A raw page with a tiny receive window that reads nothing until asked, then reads what came:
// the drawings among the server's frames (which a server never masks).
class LaggingPage {
public:
    explicit LaggingPage(quint16 port) : m_socket(ConnectWithTinyWindow(port, StuckPeer::kLivePage)) {}
    ~LaggingPage() { CloseSocket(m_socket); }
    // The destructor closes the socket, so a copy would close it twice.
    LaggingPage(const LaggingPage&) = delete;
    LaggingPage& operator=(const LaggingPage&) = delete;

    // Reads until a drawing satisfies `last` (or nothing comes for a few seconds); every drawing read.
    template <typename Last> std::vector<QByteArray> ReadUntil(Last last) {
        std::vector<QByteArray> drawings;
        char buffer[65536];
        // The emptiness test must come first, as back() on an empty vector is undefined. Only the
        // newest drawing of each read is tested, and the 5000 ms apply to each wait, not to the
        // whole call.
        while ((drawings.empty() || !last(drawings.back())) && WaitReadable(m_socket, 5000)) {
            const long got = ReceiveSome(m_socket, buffer, sizeof buffer);
            if (got <= 0) {
                break;
            }
            m_bytes.append(buffer, got);
            TakeFrames(drawings);
        }
        return drawings;
    }

private:
    // Moves every complete frame out of m_bytes. A read can end anywhere, so an unfinished header
    // or frame stays there until the next call.
    void TakeFrames(std::vector<QByteArray>& drawings) {
        if (!m_upgraded) {
            const qsizetype end = m_bytes.indexOf("\r\n\r\n");
            if (end < 0) {
                return;
            }
            // Removes only the HTTP answer to the upgrade; bytes behind its blank line are already
            // frames.
            m_bytes.remove(0, end + 4);
            m_upgraded = true;
        }
        while (m_bytes.size() >= 2) {
            const int opcode = static_cast<unsigned char>(m_bytes[0]) & 0x0F;
            qint64 length = static_cast<unsigned char>(m_bytes[1]) & 0x7F;
            qsizetype header = 2;
            // A length of 126 means that the real one follows in 2 bytes, 127 that it follows in
            // 8, so the header takes 4 or 10 bytes. The highest byte comes first: 0x01 0x00 gives
            // 1 << 8 | 0 = 256.
            if (length >= 126) {
                header = length == 126 ? 4 : 10;
                if (m_bytes.size() < header) {
                    return;
                }
                length = 0;
                for (qsizetype i = 2; i < header; ++i) {
                    length = length << 8 | static_cast<unsigned char>(m_bytes[i]);
                }
            }
            if (m_bytes.size() < header + length) {
                return;
            }
            // Opcode 2 is a binary frame. Other frames, such as the text greeting, are dropped,
            // but must still be removed below to reach the next one.
            if (opcode == 2) {
                drawings.push_back(m_bytes.mid(header, length));
            }
            m_bytes.remove(0, header + length);
        }
    }

    SocketHandle m_socket;
    QByteArray m_bytes;
    bool m_upgraded = false;
};

TEST_F(WebServerTest, APageThatFallsBehindGetsOnlyTheNewestDrawingAndOneThatGoesSilentIsClosed) {
    CWebLimits limits;
    Start(limits);
    auto reader = OpenPage();
    LaggingPage lagging(Port());
    ASSERT_TRUE(WaitForEvents([&] { return server->Views().Pages() == 2; }));
    // Sixteen megabytes of drawings: the system's buffers take a few before anything waits in the
    // program's own.
    int drawn = 0;
    // The bib is drawn + 1 and drawn grows after each pass, so after the loop it equals the last
    // bib sent. The bytes are estimated from the newest drawing the prompt reader holds; 20000
    // passes end the loop if drawings stay small.
    for (qint64 bytes = 0; bytes < 16 * 1024 * 1024 && drawn < 20000; ++drawn) {
        source.state.OnResultLine(ResultLine(drawn + 1, "00:40:00"));
        // Frame is called for each result and events are handled at once, so that the prompt
        // reader can keep up while the other page reads nothing.
        server->Views().Frame();
        QCoreApplication::processEvents();
        bytes += reader->drawings.empty() ? 0 : reader->drawings.back().size();
    }
    const std::string newest = std::to_string(drawn);
    ASSERT_TRUE(WaitForEvents([&] { return Shows(reader->drawings.back(), newest); }));
    EXPECT_EQ(server->Views().Pages(), 2) << "falling behind drops no page";
    EXPECT_LT(server->Views().BytesWaiting(), 64 * 1024) << "one drawing waits for it, never a queue";

    const std::vector<QByteArray> drawings =
        lagging.ReadUntil([&](const QByteArray& drawing) { return Shows(drawing, newest); });
    ASSERT_FALSE(drawings.empty());
    EXPECT_TRUE(Shows(drawings.back(), newest)) << "it catches up with the newest";
    // Far fewer drawings than results shows that the missed ones were skipped, not queued and sent
    // late.
    EXPECT_LT(static_cast<int>(drawings.size()), drawn / 2) << "and skips what it missed";

    limits.silenceMs = 200;
    limits.watchMs = 100;
    // The second Start takes the shorter limits, and the count begins again: only the silent page
    // is expected.
    Start(limits);
    StuckPeer silent(Port());
    ASSERT_TRUE(WaitForEvents([&] { return server->Views().Pages() == 1; }));
    EXPECT_TRUE(WaitForEvents([&] { return server->Views().Pages() == 0; }));
    EXPECT_TRUE(LogHas("stopped answering and was disconnected"));
}

TEST_F(WebServerTest, APortInUseIsSaidPlainly) {
    Start();
    // Built from the same parts as the running server, so the port is the only thing in its way.
    CWebServer second(source, metrics, fonts, sandbox.Folder().Path());
    EXPECT_FALSE(second.Listen("127.0.0.1", Port()));
    EXPECT_FALSE(second.ErrorText().isEmpty());
    EXPECT_TRUE(LogHas("Web display: cannot listen on 127.0.0.1 port " + std::to_string(Port()) + ": "));
    // A host name is refused rather than looked up, and the log gives that as the reason.
    EXPECT_FALSE(second.Listen("my.host", 8000));
    EXPECT_TRUE(LogHas("\"my.host\" is not an IP address"));
}

} // namespace
