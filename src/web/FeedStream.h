#pragma once

#include <memory>
#include <vector>

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include "results/ResultsFeed.h"
#include "web/WebLimits.h"

class CDisplayState;
class CLiveClient;
class IDisplaySource;
class QWebSocket;

// The results feed for other programs: the window's results and state as JSON documents, and the
// feed's messages to every reader connected over WebSocket. The core words them; this carries
// them. The state is followed while readers are connected; its changes are looked at once they
// are made, in the next turn of the event loop.
class CFeedStream : public QObject {
    Q_OBJECT

public:
    CFeedStream(IDisplaySource& source, const CWebLimits& limits, QObject* parent = nullptr);
    ~CFeedStream() override;

    // Empty while there is no display window.
    QByteArray ResultsDocument() const;
    QByteArray StateDocument() const;

    // A new reader: it gets the snapshot at once, then every message.
    void Add(std::unique_ptr<QWebSocket> socket);
    int Readers() const { return static_cast<int>(m_readers.size()); }

private:
    void Deliver(const std::string& message);
    void Follow(CDisplayState* state);
    void Remove(CLiveClient* reader);
    void Watch();

    IDisplaySource& m_source;
    CWebLimits m_limits;
    CResultsFeed m_feed;
    std::vector<CLiveClient*> m_readers;
    // The snapshot of the last message, while no other came.
    QString m_snapshot;
    bool m_snapshotFresh = false;
    int m_observerId = 0;
    QTimer m_stateCheck;
    QTimer m_watchTimer;
};
