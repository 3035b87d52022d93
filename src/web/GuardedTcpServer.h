#pragma once

#include <map>
#include <memory>
#include <utility>

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTimer>

#include "web/WebLimits.h"

class QTcpSocket;

// Runs on the user-interface thread; the sockets of WebSockets are handed over (Upgraded).
// Accepts the web server's connections under limits no client can talk its way around: so many
// open at once (more are closed at once), requests that start as "GET" (or as the remote's command), so many
// bytes buffered for a request, and so long to send each request or the next one after an answer; a
// connection past its time is closed. Connections upgraded to WebSocket leave the deadline to the live
// clients' own watch.
class CGuardedTcpServer : public QTcpServer {
    Q_OBJECT

public:
    explicit CGuardedTcpServer(const CWebLimits& limits, QObject* parent = nullptr);
    ~CGuardedTcpServer() override;

    int OpenConnections() const { return static_cast<int>(m_guards.size()); }
    // Bytes written to the open connections and not yet sent, WebSockets included.
    qint64 BytesWaiting() const;
    // The request on `socket` was answered: its time starts again for the next one.
    void Answered(QTcpSocket* socket);
    // The connection from that peer is now a WebSocket: its socket, handed over to whoever carries
    // the WebSocket, which may move it to another thread (none when no such connection is open). It
    // counts as open until that socket is gone.
    std::unique_ptr<QTcpSocket> Upgraded(const QHostAddress& peer, quint16 peerPort);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    class Guard;
    using PeerKey = std::pair<QString, quint16>;

    Guard* GuardOf(const QHostAddress& peer, quint16 peerPort) const;
    void Forget(const PeerKey& key, const Guard* guard);

    CWebLimits m_limits;
    std::map<PeerKey, QPointer<Guard>> m_guards;
    int m_refused = 0;
};
