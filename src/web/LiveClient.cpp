// One page's or reader's live connection: the newest drawing or every message, dropped when silent.
#include "web/LiveClient.h"

#include <utility>

#include "base/Clock.h"

// Wraps one WebSocket, deciding for each message whether to send it, keep it or give the
// connection up. Drawings go through OfferDrawing, which keeps at most one back until SendKept is
// called by bytesWritten; texts go through HasRoom, which may drop the client. Pongs and incoming
// texts restart the silence clock that Watch reads. Once m_closed is set, nothing more is sent.
CLiveClient::CLiveClient(CUpgradedSocket connection, const CWebLimits& limits, CThrottledLog& drops,
                         QObject* parent)
    : QObject(parent), m_connection(std::move(connection)), m_limits(limits), m_drops(drops) {
    QWebSocket* socket = m_connection.socket.get();
    socket->setMaxAllowedIncomingFrameSize(kMaxIncomingBytes);
    socket->setMaxAllowedIncomingMessageSize(kMaxIncomingBytes);
    m_lastHeard.start();
    connect(socket, &QWebSocket::pong, this, [this] { m_lastHeard.restart(); });
    connect(socket, &QWebSocket::textMessageReceived, this, [this] { m_lastHeard.restart(); });
    connect(socket, &QWebSocket::bytesWritten, this, &CLiveClient::SendKept);
    connect(socket, &QWebSocket::disconnected, this, [this] {
        if (!m_closed) {
            m_closed = true;
            emit closed(this);
        }
    });
    // A socket that ended before the connections above were made will not signal it again, so the
    // owner has to ask IsOpen after construction.
    m_closed = socket->state() != QAbstractSocket::ConnectedState;
}

CLiveClient::~CLiveClient() {
    // Disconnected first, so that the abort does not emit closed from a client being destroyed.
    m_connection.socket->disconnect(this);
    m_connection.socket->abort();
}

bool CLiveClient::IsOpen() const {
    return !m_closed;
}

qint64 CLiveClient::Waiting() const {
    return m_closed ? 0 : m_connection.socket->bytesToWrite();
}

QString CLiveClient::Peer() const {
    const QWebSocket& socket = *m_connection.socket;
    return socket.peerAddress().toString() + ":" + QString::number(socket.peerPort());
}

bool CLiveClient::HasRoom() {
    if (m_closed) {
        return false;
    }
    if (Waiting() > m_limits.maxQueuedBytes) {
        Drop("fell behind");
        return false;
    }
    return true;
}

void CLiveClient::OfferDrawing(const QByteArray& drawing) {
    if (m_closed) {
        return;
    }
    if (Waiting() > 0) {
        // If A is still going out when B and then C are offered, C replaces B here and SendKept
        // sends only C.
        m_kept = drawing;
    } else {
        m_kept.clear();
        m_connection.socket->sendBinaryMessage(drawing);
    }
}

void CLiveClient::SendKept() {
    if (!m_kept.isEmpty() && !m_closed && Waiting() == 0) {
        m_connection.socket->sendBinaryMessage(std::exchange(m_kept, QByteArray()));
    }
}

void CLiveClient::SendText(const QString& text) {
    if (HasRoom()) {
        m_connection.socket->sendTextMessage(text);
    }
}

void CLiveClient::Watch() {
    if (m_closed) {
        return;
    }
    if (m_lastHeard.elapsed() > m_limits.silenceMs) {
        Drop("stopped answering");
        return;
    }
    m_connection.socket->ping();
}

void CLiveClient::Drop(const char* reason) {
    m_drops.Write(MonotonicMs(), "Web display: page at %s %s and was disconnected",
                  Peer().toUtf8().constData(), reason);
    // Set before the abort, which can signal disconnected at once: the handler then sees it and
    // closed is emitted a single time.
    m_closed = true;
    m_connection.socket->abort();
    emit closed(this);
}
