#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include "results/ResultsFeed.h"
#include "web/PageHub.h"
#include "web/UpgradedSocket.h"
#include "web/WebLimits.h"

class CDisplayState;
class CResultList;
class CRelayPublisher;
class IDisplaySource;

// The results feed for other programs: the window's results and state as JSON documents, and the
// feed's messages to every reader connected over WebSocket. The core words them; this carries
// them. The state is followed while readers are connected; its changes are looked at once they
// are made, in the next turn of the event loop. With a relay, the state is followed all the time and
// each message is published once on the relay's channel "feed"; the channel "snapshot" holds a
// recent snapshot for readers whose gap is older than the relay keeps.
// Threading: runs on the user-interface thread; its hub's thread holds the readers' connections.
class CFeedStream : public QObject {
    Q_OBJECT

public:
    CFeedStream(IDisplaySource& source, const CWebLimits& limits, QObject* parent = nullptr);
    ~CFeedStream() override;

    // The entity tag of "/api/results" as the window's list stands, quotes included: it names the
    // list's version, and changes whenever the list does. Empty while there is no display window.
    QByteArray ResultsTag();
    // "/api/results", made once per version of the list: readers asking again meanwhile get the
    // same bytes. Empty while there is no display window.
    QByteArray ResultsDocument();
    // Empty while there is no display window.
    QByteArray StateDocument() const;

    // A new reader: it gets the snapshot at once, then every message.
    void Add(CUpgradedSocket connection);
    int Readers() const { return m_readers; }
    // What waits unsent for the readers.
    qint64 BytesWaiting() const { return m_hub.BytesWaiting(); }

    // Publishes through that relay from now on; none stops. The relay must outlive its use.
    void SetRelay(CRelayPublisher* relay);
    static constexpr const char* kFeedChannel = "feed";
    static constexpr const char* kSnapshotChannel = "snapshot";
    // How often the channel "snapshot" is brought up to date while messages come.
    static constexpr int kRelaySnapshotMs = 30000;

private:
    void Deliver(const std::string& message);
    void Follow(CDisplayState* state);
    void OnReaderLeft();
    const QString& Snapshot();
    void FollowWindow();
    // The snapshot on both channels: readers resync from it.
    void PublishSnapshot();
    void RefreshRelaySnapshot();

    // The last "/api/results", of that list at that version.
    struct KeptResults {
        const CResultList* list = nullptr;
        std::uint64_t version = 0;
        // Counts the lists followed, so that a tag names one list's version.
        std::uint64_t generation = 0;
        QByteArray json;
    };

    IDisplaySource& m_source;
    const QByteArray m_instance;
    KeptResults m_results;
    CResultsFeed m_feed;
    CPageHub m_hub;
    int m_readers = 0;
    // The snapshot of the last message, while no other came.
    QString m_snapshot;
    bool m_snapshotFresh = false;
    CSubscription m_stateChanges;
    CRelayPublisher* m_relay = nullptr;
    // Messages since the relay's snapshot was made.
    int m_sinceRelaySnapshot = 0;
    QTimer m_relaySnapshot;
    QTimer m_windowCheck;
    QTimer m_stateCheck;
};
