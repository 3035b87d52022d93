#pragma once

#include <functional>
#include <map>
#include <memory>
#include <utility>

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTimer>

#include "config/ThrottledLog.h"
#include "web/MachineAddresses.h"
#include "web/WebLimits.h"

class QTcpSocket;

// Runs on the user-interface thread; the sockets of WebSockets are handed over (Upgraded).
// Accepts the web server's connections under limits no client can talk its way around: so many
// open at once, of which the last are kept for the operator's own machine, and so many from any
// one other machine (more are closed as they come); requests that start as "GET" (or as the
// remote's command), whose head is whole within so many bytes (else 431) and so long, each, from
// the connection or from the request's first byte, and so long idle between an answer and the next
// request; a connection past its time is closed. Connections upgraded
// to WebSocket leave the deadline to the live clients' own watch. When the system has no
// descriptor left for another connection, accepting pauses a moment. Refusals are logged as
// counts (ThrottledLog.h).
class CGuardedTcpServer : public QTcpServer {
    Q_OBJECT

public:
    // Whether a request is answered.
    enum class Admission {
        Answered,
        // Its Host names neither this machine nor an address (DNS rebinding): 421.
        OtherHost,
        // Its machine sent more than its share of requests: 429.
        TooFast,
    };

    // `settings` gives the settings now, for the names the server answers for.
    CGuardedTcpServer(const CWebLimits& limits, std::function<SettingsValues()> settings,
                      QObject* parent = nullptr);
    ~CGuardedTcpServer() override;

    int OpenConnections() const { return static_cast<int>(m_guards.size()); }
    // Bytes written to the open connections and not yet sent, WebSockets included.
    qint64 BytesWaiting() const;
    // Whether the whole request that came on `socket` with that Host header is answered.
    Admission Admit(QTcpSocket* socket, const QByteArray& hostHeader);
    // The request on `socket` was answered: the connection closes once the answer is sent when the
    // client asked for it (or `close`), or else its time starts again for the next request.
    void Answered(QTcpSocket* socket, bool close = false);
    // The connection from that peer is now a WebSocket: its socket, handed over to whoever carries
    // the WebSocket, which may move it to another thread (none when no such connection is open). It
    // counts as open until that socket is gone.
    std::unique_ptr<QTcpSocket> Upgraded(const QHostAddress& peer, quint16 peerPort);
    // Says the counts of refusals whose interval is over, and forgets idle machines.
    void Tidy();

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    class Guard;
    using PeerKey = std::pair<QString, quint16>;
    // What one other machine uses (PeerGroup()): its connections and what is left of its requests.
    struct Share {
        int connections = 0;
        double requests = 0;
        qint64 filledMs = 0;
    };

    bool Admits(const QString& group, bool own);
    // What is left of the machine's requests now.
    double Refill(Share& share, qint64 now) const;
    Guard* GuardOf(const QHostAddress& peer, quint16 peerPort) const;
    void Forget(const PeerKey& key, const Guard* guard);
    void AcceptFailed(QAbstractSocket::SocketError error);

    CWebLimits m_limits;
    CMachineAddresses m_machine;
    std::function<SettingsValues()> m_settings;
    std::map<PeerKey, QPointer<Guard>> m_guards;
    std::map<QString, Share> m_shares;
    QTimer m_resume;
    CThrottledLog m_refusedConnections{"connections refused"};
    CThrottledLog m_refusedRequests{"requests refused"};
    CThrottledLog m_acceptFailures{"connections that could not be accepted"};
};
