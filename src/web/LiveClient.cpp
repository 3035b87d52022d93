// One page's or reader's live connection: drawings or messages in order, dropped when it lags.
#include "web/LiveClient.h"

#include "config/Log.h"

CLiveClient::CLiveClient(std::unique_ptr<QWebSocket> socket, const CWebLimits& limits, QObject* parent)
    : QObject(parent), m_socket(std::move(socket)), m_limits(limits) {
    m_socket->setMaxAllowedIncomingFrameSize(kMaxIncomingBytes);
    m_socket->setMaxAllowedIncomingMessageSize(kMaxIncomingBytes);
    m_lastHeard.start();
    connect(m_socket.get(), &QWebSocket::pong, this, [this] { m_lastHeard.restart(); });
    connect(m_socket.get(), &QWebSocket::textMessageReceived, this, [this] { m_lastHeard.restart(); });
    connect(m_socket.get(), &QWebSocket::disconnected, this, [this] {
        if (!m_closed) {
            m_closed = true;
            emit closed(this);
        }
    });
}

CLiveClient::~CLiveClient() {
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
    }
}

bool CLiveClient::IsOpen() const {
    return !m_closed;
}

QString CLiveClient::Peer() const {
    return m_socket->peerAddress().toString() + ":" + QString::number(m_socket->peerPort());
}

bool CLiveClient::HasRoom() {
    if (m_closed) {
        return false;
    }
    if (m_socket->bytesToWrite() > m_limits.maxQueuedBytes) {
        Drop("fell behind");
        return false;
    }
    return true;
}

void CLiveClient::SendDrawing(const QByteArray& drawing) {
    if (HasRoom()) {
        m_socket->sendBinaryMessage(drawing);
    }
}

void CLiveClient::SendText(const QString& text) {
    if (HasRoom()) {
        m_socket->sendTextMessage(text);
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
    m_socket->ping();
}

void CLiveClient::Drop(const char* reason) {
    WriteLog(0, "Web display: page at %s %s and was disconnected", Peer().toUtf8().constData(), reason);
    m_closed = true;
    m_socket->abort();
    emit closed(this);
}
