#pragma once

#include <memory>

#include <QString>
#include <QTcpSocket>
#include <QWebSocket>

class QThread;

// A connection upgraded to WebSocket and the TCP socket under it, which Qt's HTTP server leaves to
// the TCP server that accepted it: whoever holds the pair ends both, the WebSocket first.
struct CUpgradedSocket {
    // Declared first, so that it goes last.
    std::unique_ptr<QTcpSocket> tcp;
    std::unique_ptr<QWebSocket> socket;

    // Both now belong to that thread; neither may have a parent. Never from within a signal of the
    // TCP socket: its reading would go on in the thread it left.
    void MoveToThread(QThread* thread);
};

// Closes with that code and reason and lets both go once the close has been sent, or a few
// seconds later to a peer that does not read.
void Refuse(CUpgradedSocket connection, QWebSocketProtocol::CloseCode code, const QString& reason = {});
