#pragma once

// The web server on loopback with real clients: raw TCP for HTTP and for misbehaving peers,
// QWebSocket for pages and feed readers, in the test's own event loop.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QTcpSocket>
#include <QWebSocket>

#include "StateParts.h"
#include "config/Log.h"
#include "results/DisplayState.h"
#include "support/DrawListReader.h"
#include "support/LogMessages.h"
#include "support/QtWait.h"
#include "support/RawSockets.h"
#include "support/RecordingDisplayHost.h"
#include "support/SettingsSandbox.h"
#include "ui/QtFontCatalogue.h"
#include "ui/QtTextMetrics.h"
#include "web/DisplaySource.h"
#include "web/WebServer.h"

class TestSource : public IDisplaySource {
public:
    CDisplayState* State() override { return &state; }
    std::optional<CWindowShown> Window() override { return CWindowShown{state, config, sponsors, true}; }
    SettingsValues Settings() const override { return parts.settings.Values(); }

    RecordingDisplayHost host;
    StateParts parts;
    CDisplayState state{host, parts};
    C2ndMonConfig config;
    CSponsorPictures sponsors;
};

// An HTTP exchange over a plain socket: what the server answered before it closed the connection
// or the wait ended.
struct Exchange {
    QByteArray answer;
    bool closed = false;
};

class WebServerFixture : public ::testing::Test {
protected:
    WebServerFixture() {
        source.state.SetLines(source.config.m_lines);
        WriteFileText(sandbox.Folder().File("VIP.mon"), "[2Mon]\nGlobal.Lines=3\n");
    }

    void Start(const CWebLimits& limits = {}) {
        server = std::make_unique<CWebServer>(source, metrics, fonts, sandbox.Folder().Path(), limits);
        ASSERT_TRUE(server->Listen("127.0.0.1", 0));
    }

    quint16 Port() const { return server->Port(); }

    // A connection, once the server took it or closed it: heard as it happens, since a connection
    // the server refuses is closed again within the same round of events, and its state alone
    // would never be seen connected. `from`: the client's own address.
    std::unique_ptr<QTcpSocket> Connect(const QString& from = {}) {
        auto socket = std::make_unique<QTcpSocket>();
        bool ended = false;
        const QMetaObject::Connection connected =
            QObject::connect(socket.get(), &QTcpSocket::connected, [&] { ended = true; });
        const QMetaObject::Connection failed =
            QObject::connect(socket.get(), &QTcpSocket::errorOccurred, [&] { ended = true; });
        if (!from.isEmpty()) {
            socket->bind(QHostAddress(from));
        }
        socket->connectToHost("127.0.0.1", Port());
        EXPECT_TRUE(WaitForEvents([&] { return ended; }, std::chrono::seconds(20)));
        QObject::disconnect(connected);
        QObject::disconnect(failed);
        return socket;
    }

    // `from`: the client's own address, another of 127/8 standing for another machine.
    Exchange Send(const QByteArray& request, std::chrono::milliseconds wait = std::chrono::seconds(3),
                  const QString& from = {}) {
        auto socket = Connect(from);
        socket->write(request);
        Exchange exchange;
        const bool ended = WaitForEvents(
            [&] {
                exchange.answer += socket->readAll();
                return socket->state() == QAbstractSocket::UnconnectedState || Complete(exchange.answer);
            },
            wait);
        exchange.answer += socket->readAll();
        exchange.closed = ended && socket->state() == QAbstractSocket::UnconnectedState;
        return exchange;
    }

    static bool Complete(const QByteArray& answer) {
        const qsizetype end = answer.indexOf("\r\n\r\n");
        if (end < 0) {
            return false;
        }
        const qsizetype length = answer.indexOf("Content-Length: ");
        return length >= 0 &&
               answer.size() >= end + 4 + answer.mid(length + 16).split('\r').front().toLongLong();
    }

    static QByteArray Get(const QByteArray& target) {
        return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    }

    static QByteArray Body(const QByteArray& answer) { return answer.mid(answer.indexOf("\r\n\r\n") + 4); }

    // A page on the live connection: everything it receives, in order.
    struct Page {
        QWebSocket socket;
        QStringList texts;
        std::vector<QByteArray> drawings;
    };

    // A page of the display ("/live"), of the overlay ("/overlay/live") or a reader of the results
    // feed ("/api/stream").
    std::unique_ptr<Page> OpenPage(const QString& query = {}, const QString& path = "/live") {
        auto page = std::make_unique<Page>();
        QObject::connect(&page->socket, &QWebSocket::textMessageReceived,
                         [raw = page.get()](const QString& text) { raw->texts << text; });
        QObject::connect(&page->socket, &QWebSocket::binaryMessageReceived,
                         [raw = page.get()](const QByteArray& drawing) { raw->drawings.push_back(drawing); });
        page->socket.open(QUrl(QStringLiteral("ws://127.0.0.1:%1%2%3").arg(Port()).arg(path, query)));
        return page;
    }

    static DecodedDrawList Decoded(const QByteArray& drawing) {
        return DrawListReader(std::string_view(drawing.constData(), static_cast<size_t>(drawing.size())))
            .Read()
            .value_or(DecodedDrawList{});
    }

    static bool Shows(const QByteArray& drawing, const std::string& text) {
        for (const DecodedText& drawn : Decoded(drawing).texts) {
            if (drawn.utf8 == text) {
                return true;
            }
        }
        return false;
    }

    bool LogHas(const std::string& part) const {
        for (const std::string& message : LogMessages(sandbox.LogPath())) {
            if (message.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    SettingsSandbox sandbox;
    TestSource source;
    CQtTextMetrics metrics;
    CQtFontCatalogue fonts;
    std::unique_ptr<CWebServer> server;
};

// A raw peer with a tiny receive window that never reads and never answers a ping: by default a
// page of the display, or whatever its request asks for.
class StuckPeer {
public:
    static constexpr const char* kLivePage =
        "GET /live HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\n"
        "Connection: Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
        "Sec-WebSocket-Version: 13\r\n\r\n";

    explicit StuckPeer(quint16 port, const std::string& request = kLivePage)
        : m_socket(ConnectWithTinyWindow(port, request)) {}
    ~StuckPeer() {
        if (m_socket != kNoSocket) {
            CloseSocket(m_socket);
        }
    }
    StuckPeer(const StuckPeer&) = delete;
    StuckPeer& operator=(const StuckPeer&) = delete;
    bool Connected() const { return m_socket != kNoSocket; }

private:
    SocketHandle m_socket;
};
