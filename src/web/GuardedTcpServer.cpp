// Accepts the web server's connections under limits no client can talk its way around.
#include "web/GuardedTcpServer.h"

#include <algorithm>

#include <QTcpSocket>

#include "config/Log.h"

namespace {

// A request that does not start with one of these is not one the server answers; it is closed
// before anything parses it. The remote's commands alone come by POST.
constexpr QByteArrayView kStarts[] = {"GET ", "POST /control/command "};

// Whether what arrived so far may still become an answered request, and whether it is one already.
struct StartCheck {
    bool possible = false;
    bool whole = false;
};

StartCheck CheckStart(const QByteArray& arrived) {
    StartCheck check;
    for (const QByteArrayView start : kStarts) {
        const qsizetype compared = std::min(arrived.size(), start.size());
        if (QByteArrayView(arrived).first(compared) == start.first(compared)) {
            check.possible = true;
            check.whole = check.whole || compared == start.size();
        }
    }
    return check;
}

constexpr qsizetype kLongestStart = kStarts[1].size();

} // namespace

// Watches one accepted connection; a child of its socket, gone with it.
class CGuardedTcpServer::Guard : public QObject {
public:
    Guard(QTcpSocket& socket, CGuardedTcpServer& server, PeerKey key, int requestMs)
        : QObject(&socket), m_socket(socket), m_server(&server), m_key(std::move(key)),
          m_requestMs(requestMs) {
        m_deadline.setSingleShot(true);
        connect(&m_deadline, &QTimer::timeout, this, &Guard::Expire);
        // Connected before the HTTP server's own handler, so this runs first on every arrival.
        connect(&socket, &QTcpSocket::readyRead, this, &Guard::CheckMethod);
        m_deadline.start(m_requestMs);
    }

    ~Guard() override {
        if (m_server) {
            m_server->Forget(m_key, this);
        }
    }

    void Answered() {
        if (m_deadline.isActive()) {
            m_deadline.start(m_requestMs);
        }
    }

    qint64 Waiting() const { return m_upgraded ? 0 : m_socket.bytesToWrite(); }

    // Leaves the socket to its new holder, maybe on another thread, and goes when the socket does.
    QTcpSocket& Upgraded() {
        m_deadline.stop();
        disconnect(&m_socket, &QTcpSocket::readyRead, this, &Guard::CheckMethod);
        m_upgraded = true;
        setParent(m_server);
        connect(&m_socket, &QObject::destroyed, this, [this] { delete this; });
        // Its new holder ends it; Qt's WebSocket server may have asked it to end itself.
        disconnect(&m_socket, &QTcpSocket::disconnected, &m_socket, &QObject::deleteLater);
        m_socket.setParent(nullptr);
        return m_socket;
    }

private:
    void CheckMethod() {
        const StartCheck check = CheckStart(m_socket.peek(kLongestStart));
        if (check.possible && !check.whole) {
            return;
        }
        disconnect(&m_socket, &QTcpSocket::readyRead, this, &Guard::CheckMethod);
        if (!check.possible) {
            // The HTTP server reads next in this same signal: it finds nothing to parse, and the
            // connection closes once it is done.
            m_socket.readAll();
            QMetaObject::invokeMethod(&m_socket, &QTcpSocket::abort, Qt::QueuedConnection);
        }
    }

    // Too slow, idle, or left by the HTTP server after a request it could not read.
    void Expire() {
        m_socket.abort();
        m_socket.deleteLater();
    }

    QTcpSocket& m_socket;
    QPointer<CGuardedTcpServer> m_server;
    PeerKey m_key;
    int m_requestMs;
    QTimer m_deadline;
    bool m_upgraded = false;
};

CGuardedTcpServer::CGuardedTcpServer(const CWebLimits& limits, QObject* parent)
    : QTcpServer(parent), m_limits(limits) {
    // A burst of connections (a room of screens coming back at once) waits in the system's queue
    // rather than being turned away there.
    setListenBacklogSize(1024);
}

CGuardedTcpServer::~CGuardedTcpServer() = default;

void CGuardedTcpServer::incomingConnection(qintptr descriptor) {
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    if (OpenConnections() >= m_limits.maxConnections) {
        // Logged once per burst: a flood must not flood the log as well.
        if (m_refused++ == 0) {
            WriteLog(0, "Web display: %d connections open, further ones are refused",
                     m_limits.maxConnections);
        }
        socket->abort();
        socket->deleteLater();
        return;
    }
    m_refused = 0;
    socket->setReadBufferSize(m_limits.maxRequestBytes);
    PeerKey key{socket->peerAddress().toString(), socket->peerPort()};
    m_guards[key] = new Guard(*socket, *this, key, m_limits.requestMs);
    addPendingConnection(socket);
}

CGuardedTcpServer::Guard* CGuardedTcpServer::GuardOf(const QHostAddress& peer, quint16 peerPort) const {
    const auto found = m_guards.find({peer.toString(), peerPort});
    return found == m_guards.end() ? nullptr : found->second.data();
}

void CGuardedTcpServer::Answered(QTcpSocket* socket) {
    if (Guard* guard = GuardOf(socket->peerAddress(), socket->peerPort())) {
        guard->Answered();
    }
}

std::unique_ptr<QTcpSocket> CGuardedTcpServer::Upgraded(const QHostAddress& peer, quint16 peerPort) {
    Guard* guard = GuardOf(peer, peerPort);
    return guard ? std::unique_ptr<QTcpSocket>(&guard->Upgraded()) : nullptr;
}

qint64 CGuardedTcpServer::BytesWaiting() const {
    qint64 waiting = 0;
    for (const auto& entry : m_guards) {
        if (entry.second) {
            waiting += entry.second->Waiting();
        }
    }
    return waiting;
}

void CGuardedTcpServer::Forget(const PeerKey& key, const Guard* guard) {
    const auto found = m_guards.find(key);
    // A new connection from the same peer port may have taken the entry already.
    if (found != m_guards.end() && found->second == guard) {
        m_guards.erase(found);
    }
}
