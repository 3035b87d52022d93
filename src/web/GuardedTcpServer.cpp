// Accepts the web server's connections under limits no client can talk its way around.
#include "web/GuardedTcpServer.h"

#include <algorithm>

#include <QTcpSocket>

#include "base/Clock.h"
#include "base/RequestHead.h"
#include "config/Log.h"
#include "platform/DescriptorLimit.h"
#include "platform/Socket.h"

namespace {

// A request that does not start with one of these is not one the server answers; it is closed
// before anything parses it. The remote's commands alone come by POST.
constexpr std::string_view kStarts[] = {"GET ", "POST /control/command "};

std::string_view ViewOf(const QByteArray& bytes) {
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

QByteArray PlainAnswer(const char* status, const char* text) {
    return QByteArray("HTTP/1.1 ") + status +
           "\r\nContent-Type: text/plain; charset=utf-8\r\nConnection: close\r\nContent-Length: " +
           QByteArray::number(static_cast<int>(std::strlen(text))) + "\r\n\r\n" + text;
}

} // namespace

// Watches one accepted connection; a child of its socket, gone with it. It reads each request's
// head as it arrives, beside the HTTP server (which reads the same bytes just after it).
class CGuardedTcpServer::Guard : public QObject {
public:
    Guard(QTcpSocket& socket, CGuardedTcpServer& server, PeerKey key, QString group, bool own)
        : QObject(&socket), m_socket(socket), m_server(&server), m_key(std::move(key)),
          m_group(std::move(group)), m_own(own), m_limits(server.m_limits) {
        m_deadline.setSingleShot(true);
        connect(&m_deadline, &QTimer::timeout, this, &Guard::Expire);
        // Connected before the HTTP server's own handler, so this runs first on every arrival.
        connect(&socket, &QTcpSocket::readyRead, this, &Guard::Arrived);
        m_deadline.start(m_limits.requestMs);
    }

    ~Guard() override {
        if (m_server) {
            m_server->Forget(m_key, this);
        }
    }

    const QString& Group() const { return m_group; }
    bool Own() const { return m_own; }
    bool BadHost() const { return m_badHost; }
    qint64 Waiting() const { return m_upgraded ? 0 : m_socket.bytesToWrite(); }

    void Answered(bool close) {
        if (close || m_closeAfter) {
            // Once the answer is sent; the deadline still ends a client that does not read it.
            QMetaObject::invokeMethod(&m_socket, &QTcpSocket::disconnectFromHost, Qt::QueuedConnection);
            disconnect(&m_socket, &QTcpSocket::readyRead, this, nullptr);
            return;
        }
        m_inRequest = false;
        Examine();
        // Idle until the next request's first byte, unless it came with this one.
        m_idle = m_pending.isEmpty();
        m_deadline.start(m_idle ? m_limits.idleMs : m_limits.requestMs);
    }

    // Leaves the socket to its new holder, maybe on another thread, and goes when the socket does.
    QTcpSocket& Upgraded() {
        m_deadline.stop();
        disconnect(&m_socket, &QTcpSocket::readyRead, this, nullptr);
        m_pending.clear();
        m_upgraded = true;
        setParent(m_server);
        connect(&m_socket, &QObject::destroyed, this, [this] { delete this; });
        // Its new holder ends it; Qt's WebSocket server may have asked it to end itself.
        disconnect(&m_socket, &QTcpSocket::disconnected, &m_socket, &QObject::deleteLater);
        m_socket.setParent(nullptr);
        return m_socket;
    }

private:
    // What arrived is read here just before the HTTP server reads it: peeking shows what no one has
    // read yet, and the server reads all of it each time.
    void Arrived() {
        if (m_idle) {
            // The next request's time starts with its first byte.
            m_idle = false;
            m_deadline.start(m_limits.requestMs);
        }
        m_pending += m_socket.peek(m_socket.bytesAvailable());
        if (m_pending.size() > 4 * m_limits.maxRequestBytes) {
            // A body far longer than any answered request has.
            CloseUnanswered();
            return;
        }
        Examine();
    }

    void Examine() {
        while (!m_inRequest && !m_pending.isEmpty()) {
            const qsizetype skipped = std::min<qsizetype>(m_bodyLeft, m_pending.size());
            m_pending.remove(0, skipped);
            m_bodyLeft -= skipped;
            if (m_pending.isEmpty()) {
                return;
            }
            const CRequestHead head = ReadRequestHead(ViewOf(m_pending), kStarts,
                                                      static_cast<std::size_t>(m_limits.maxRequestBytes));
            switch (head.state) {
            case HeadState::Partial:
                return;
            case HeadState::Foreign:
                CloseUnanswered();
                return;
            case HeadState::TooLarge:
                CloseWith(
                    PlainAnswer("431 Request Header Fields Too Large", "The request's head is too long.\n"));
                return;
            case HeadState::Whole:
                m_inRequest = true;
                m_closeAfter = head.closeAfter;
                m_badHost = head.badHost;
                m_pending.remove(0, static_cast<qsizetype>(head.size));
                m_bodyLeft = static_cast<qsizetype>(head.bodySize);
                break;
            }
        }
    }

    // Nothing more is read: what arrived is dropped, so that the HTTP server, which reads next in
    // this same signal, finds nothing to parse.
    void StopReading() {
        disconnect(&m_socket, &QTcpSocket::readyRead, this, nullptr);
        m_socket.readAll();
        m_pending.clear();
    }

    void CloseUnanswered() {
        StopReading();
        QMetaObject::invokeMethod(&m_socket, &QTcpSocket::abort, Qt::QueuedConnection);
    }

    // Answered here, then whatever else comes is read and dropped until the client closes or its
    // time ends: closing on unread bytes would reset the connection before the client reads the
    // answer.
    void CloseWith(const QByteArray& answer) {
        StopReading();
        disconnect(&m_socket, &QTcpSocket::readyRead, nullptr, nullptr);
        m_socket.write(answer);
        connect(&m_socket, &QTcpSocket::readyRead, this, [this] { m_socket.readAll(); });
        m_deadline.start(m_limits.requestMs);
    }

    // Too slow, idle, or left by the HTTP server after a request it could not read.
    void Expire() {
        m_socket.abort();
        m_socket.deleteLater();
    }

    QTcpSocket& m_socket;
    QPointer<CGuardedTcpServer> m_server;
    PeerKey m_key;
    QString m_group;
    bool m_own;
    const CWebLimits& m_limits;
    QTimer m_deadline;
    // What arrived of requests not yet with the HTTP server.
    QByteArray m_pending;
    // A whole head is with the HTTP server, not yet answered.
    bool m_inRequest = false;
    // Answered, nothing of the next request yet.
    bool m_idle = false;
    bool m_closeAfter = false;
    bool m_badHost = false;
    // Of the body of the request with the HTTP server, what is still to come.
    qsizetype m_bodyLeft = 0;
    bool m_upgraded = false;
};

namespace {

// Descriptors kept for everything else the program opens (files, the record, the display).
constexpr long kOtherDescriptors = 128;

// The limits, with no more connections than the system lets the program open: accepting past its
// limit fails again and again as fast as the loop can ask, while a connection accepted and closed
// at the cap costs one descriptor for a moment.
CWebLimits WithinDescriptors(CWebLimits limits) {
    const long descriptors = DescriptorLimit();
    if (descriptors > 0 && descriptors - kOtherDescriptors < limits.maxConnections) {
        limits.maxConnections = static_cast<int>(std::max(descriptors - kOtherDescriptors, 16L));
        limits.ownMachineRoom = std::min(limits.ownMachineRoom, limits.maxConnections / 4);
        WriteLog(0, "Web display: at most %d connections, as the system allows %ld open files",
                 limits.maxConnections, descriptors);
    }
    return limits;
}

} // namespace

CGuardedTcpServer::CGuardedTcpServer(const CWebLimits& limits, std::function<SettingsValues()> settings,
                                     QObject* parent)
    : QTcpServer(parent), m_limits(WithinDescriptors(limits)), m_settings(std::move(settings)) {
    // A burst of connections (a room of screens coming back at once) waits in the system's queue
    // rather than being turned away there.
    setListenBacklogSize(1024);
    m_resume.setSingleShot(true);
    connect(&m_resume, &QTimer::timeout, this, &QTcpServer::resumeAccepting);
    connect(this, &QTcpServer::acceptError, this, &CGuardedTcpServer::AcceptFailed);
}

CGuardedTcpServer::~CGuardedTcpServer() = default;

void CGuardedTcpServer::incomingConnection(qintptr descriptor) {
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        CloseSocket(descriptor);
        return;
    }
    const bool own = m_machine.IsOwn(socket->peerAddress());
    const QString group = PeerGroup(socket->peerAddress());
    if (!Admits(group, own)) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    socket->setReadBufferSize(m_limits.maxRequestBytes);
    PeerKey key{socket->peerAddress().toString(), socket->peerPort()};
    m_guards[key] = new Guard(*socket, *this, key, group, own);
    addPendingConnection(socket);
}

bool CGuardedTcpServer::Admits(const QString& group, bool own) {
    const qint64 now = MonotonicMs();
    const int cap = own ? m_limits.maxConnections : m_limits.maxConnections - m_limits.ownMachineRoom;
    if (OpenConnections() >= cap) {
        m_refusedConnections.Write(now, "Web display: %d connections open, further ones are refused",
                                   OpenConnections());
        return false;
    }
    if (own) {
        return true;
    }
    Share& share = m_shares.try_emplace(group, Share{0, double(m_limits.requestBurst), now}).first->second;
    if (Refill(share, now) < 1) {
        // Its requests would be refused: the connection is, before it costs more.
        m_refusedRequests.Write(
            now, "Web display: requests from %s come faster than %d a second, some are refused",
            group.toUtf8().constData(), m_limits.requestsPerSecond);
        return false;
    }
    if (share.connections >= m_limits.maxConnectionsPerPeer) {
        m_refusedConnections.Write(
            now, "Web display: %d connections open from %s, further ones from there are refused",
            share.connections, group.toUtf8().constData());
        return false;
    }
    ++share.connections;
    return true;
}

CGuardedTcpServer::Admission CGuardedTcpServer::Admit(QTcpSocket* socket, const QByteArray& hostHeader) {
    const Guard* guard = GuardOf(socket->peerAddress(), socket->peerPort());
    const std::string host = HostOfHeader(ViewOf(hostHeader));
    const qint64 now = MonotonicMs();
    if ((guard && guard->BadHost()) || (!hostHeader.isEmpty() && host.empty()) ||
        !m_machine.Serves(host, m_settings())) {
        m_refusedRequests.Write(
            now, "Web display: a request from %s for the host \"%s\" was refused: not a name of this machine",
            socket->peerAddress().toString().toUtf8().constData(), hostHeader.left(100).constData());
        return Admission::OtherHost;
    }
    if (!guard || guard->Own()) {
        return Admission::Answered;
    }
    const auto found = m_shares.find(guard->Group());
    if (found == m_shares.end()) {
        return Admission::Answered;
    }
    Share& share = found->second;
    if (Refill(share, now) < 1) {
        m_refusedRequests.Write(
            now, "Web display: requests from %s come faster than %d a second, some are refused",
            guard->Group().toUtf8().constData(), m_limits.requestsPerSecond);
        return Admission::TooFast;
    }
    share.requests -= 1;
    return Admission::Answered;
}

double CGuardedTcpServer::Refill(Share& share, qint64 now) const {
    share.requests =
        std::min<double>(m_limits.requestBurst,
                         share.requests + double(now - share.filledMs) * m_limits.requestsPerSecond / 1000);
    share.filledMs = now;
    return share.requests;
}

void CGuardedTcpServer::AcceptFailed(QAbstractSocket::SocketError error) {
    if (error != QAbstractSocket::SocketResourceError) {
        return;
    }
    // No descriptor left: trying again at once would fail the same way, as fast as it can.
    pauseAccepting();
    m_resume.start(m_limits.acceptPauseMs);
    m_acceptFailures.Write(MonotonicMs(),
                           "Web display: a connection could not be accepted (%s), accepting again in %d ms",
                           errorString().toUtf8().constData(), m_limits.acceptPauseMs);
}

CGuardedTcpServer::Guard* CGuardedTcpServer::GuardOf(const QHostAddress& peer, quint16 peerPort) const {
    const auto found = m_guards.find({peer.toString(), peerPort});
    return found == m_guards.end() ? nullptr : found->second.data();
}

void CGuardedTcpServer::Answered(QTcpSocket* socket, bool close) {
    if (Guard* guard = GuardOf(socket->peerAddress(), socket->peerPort())) {
        guard->Answered(close);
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
    if (!guard->Own()) {
        const auto share = m_shares.find(guard->Group());
        if (share != m_shares.end()) {
            --share->second.connections;
        }
    }
}

void CGuardedTcpServer::Tidy() {
    const qint64 now = MonotonicMs();
    m_refusedConnections.Flush(now);
    m_refusedRequests.Flush(now);
    m_acceptFailures.Flush(now);
    // A machine with nothing open and its requests refilled is as one never seen.
    for (auto share = m_shares.begin(); share != m_shares.end();) {
        const bool idle =
            share->second.connections <= 0 && Refill(share->second, now) >= m_limits.requestBurst;
        share = idle ? m_shares.erase(share) : std::next(share);
    }
}
