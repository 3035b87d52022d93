// A WebSocket with its TCP socket: moved to another thread together, refused together.
#include "web/UpgradedSocket.h"

#include <QTimer>

namespace {

// What a refused peer has to take the close before its connection is cut.
constexpr int kRefusalMs = 5000;

} // namespace

void CUpgradedSocket::MoveToThread(QThread* thread) {
    tcp->moveToThread(thread);
    socket->moveToThread(thread);
}

void Refuse(CUpgradedSocket connection, QWebSocketProtocol::CloseCode code, const QString& reason) {
    connection.socket->close(code, reason);
    connection.socket.release()->deleteLater();
    QTcpSocket* tcp = connection.tcp.release();
    QObject::connect(tcp, &QTcpSocket::disconnected, tcp, &QObject::deleteLater);
    QTimer::singleShot(kRefusalMs, tcp, [tcp] {
        tcp->abort();
        tcp->deleteLater();
    });
    tcp->disconnectFromHost();
}
