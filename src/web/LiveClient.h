#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include "config/ThrottledLog.h"
#include "web/UpgradedSocket.h"
#include "web/WebLimits.h"

// One page's or reader's live connection; it sends nothing that matters. A page is offered each
// drawing of its view and takes the newest one whenever the previous has gone out, so one that
// reads slowly skips what it missed and never holds a queue of them. A feed reader gets every
// message in order; one that lets too much wait unsent has fallen behind and is dropped, so that it
// can neither hold up the others nor grow the program's memory. One that answers no ping for too
// long is gone and is closed.
// Threading: lives on the thread of its hub (PageHub.h) and is used there only.
class CLiveClient : public QObject {
    Q_OBJECT

public:
    // Pages say nothing; anything larger closes the connection.
    static constexpr quint64 kMaxIncomingBytes = 1024;

    // `drops` says why connections were dropped, a few a minute: it outlives the client, on its thread.
    CLiveClient(CUpgradedSocket connection, const CWebLimits& limits, CThrottledLog& drops,
                QObject* parent = nullptr);
    ~CLiveClient() override;

    // Sent now if what went before has gone out, else kept in place of any drawing kept before.
    void OfferDrawing(const QByteArray& drawing);
    void SendText(const QString& text);
    // Pings the page, or closes it when it has been silent too long.
    void Watch();

    // Bytes written to the connection and not yet sent.
    qint64 Waiting() const;
    QString Peer() const;
    bool IsOpen() const;

signals:
    // The connection ended or was dropped; the client may be deleted.
    void closed(CLiveClient* client);

private:
    // False when closed, or dropped now for what waits unsent.
    bool HasRoom();
    void Drop(const char* reason);
    void SendKept();

    CUpgradedSocket m_connection;
    CWebLimits m_limits;
    CThrottledLog& m_drops;
    QElapsedTimer m_lastHeard;
    // The newest drawing offered while the previous one was still going out.
    QByteArray m_kept;
    bool m_closed = false;
};
