#pragma once

#include <memory>

#include <QElapsedTimer>
#include <QObject>
#include <QWebSocket>

#include "web/WebLimits.h"

// One page's live connection: it receives every drawing of its view in order and sends nothing
// that matters. A page that lets too much wait unsent has fallen behind and is dropped, so that it
// can neither hold up the display nor grow the program's memory; one that answers no ping for too
// long is gone and is closed.
class CLiveClient : public QObject {
    Q_OBJECT

public:
    // Pages say nothing; anything larger closes the connection.
    static constexpr quint64 kMaxIncomingBytes = 1024;

    CLiveClient(std::unique_ptr<QWebSocket> socket, const CWebLimits& limits, QObject* parent = nullptr);
    ~CLiveClient() override;

    void SendDrawing(const QByteArray& drawing);
    void SendText(const QString& text);
    // Pings the page, or closes it when it has been silent too long.
    void Watch();

    QString Peer() const;
    bool IsOpen() const;

signals:
    // The connection ended or was dropped; the client may be deleted.
    void closed(CLiveClient* client);

private:
    void Drop(const char* reason);

    std::unique_ptr<QWebSocket> m_socket;
    CWebLimits m_limits;
    QElapsedTimer m_lastHeard;
    bool m_closed = false;
};
