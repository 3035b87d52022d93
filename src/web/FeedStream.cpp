// The results feed carried to other programs: its JSON documents, its WebSocket stream, the relay.
#include "web/FeedStream.h"

#include <QRandomGenerator>

#include "results/DisplayState.h"
#include "results/ResultsJson.h"
#include "web/DisplaySource.h"
#include "web/RelayPublisher.h"

namespace {

constexpr const char* kJson = "application/json";

// A snapshot replaces everything told before it; the feed words it in its opening.
bool IsSnapshot(const std::string& message) {
    // Looking at the first 100 characters alone keeps the test cheap on a full list, and the same
    // words further on do not count.
    return message.substr(0, 100).find(",\"type\":\"snapshot\"") != std::string::npos;
}

} // namespace

CFeedStream::CFeedStream(IDisplaySource& source, const CWebLimits& limits, QObject* parent)
    : QObject(parent), m_source(source),
      m_instance(QByteArray::number(QRandomGenerator::global()->generate64(), 36)),
      m_feed([this](const std::string& message) { Deliver(message); }), m_hub(limits) {
    connect(&m_hub, &CPageHub::readerLeft, this, &CFeedStream::OnReaderLeft);
    // Single shot with no interval: changes made in one turn of the event loop restart the same
    // timer, so ten of them lead to one CheckState.
    m_stateCheck.setSingleShot(true);
    m_stateCheck.setInterval(0);
    connect(&m_stateCheck, &QTimer::timeout, this, [this] { m_feed.CheckState(); });
    m_relaySnapshot.setInterval(kRelaySnapshotMs);
    connect(&m_relaySnapshot, &QTimer::timeout, this, &CFeedStream::RefreshRelaySnapshot);
    // A display window opened or closed while publishing.
    m_windowCheck.setInterval(1000);
    connect(&m_windowCheck, &QTimer::timeout, this, &CFeedStream::FollowWindow);
}

// Cancels the observer while the timer it starts still exists: m_stateCheck is destroyed before
// m_stateChanges.
CFeedStream::~CFeedStream() {
    Follow(nullptr);
}

// Also brings m_results in step with the window's list, which ResultsDocument relies on. The
// random instance keeps tags of an earlier run from matching. The generation tells lists apart:
// one at version 5 and its successor at version 5 end in ".1.5" and ".2.5".
QByteArray CFeedStream::ResultsTag() {
    const CDisplayState* state = m_source.State();
    if (!state) {
        return {};
    }
    const CResultList& list = state->Results();
    if (&list != m_results.list || list.Version() != m_results.version) {
        if (&list != m_results.list) {
            ++m_results.generation;
        }
        m_results.list = &list;
        m_results.version = list.Version();
        // Only marks the document as outdated; ResultsDocument builds it when it is next asked
        // for, so a request for the tag alone stays cheap.
        m_results.json.clear();
    }
    return '"' + m_instance + '.' + QByteArray::number(m_results.generation) + '.' +
           QByteArray::number(m_results.version) + '"';
}

QByteArray CFeedStream::ResultsDocument() {
    // A tag that is not empty means m_results.list is set and current, and that json is empty if
    // it belonged to another version.
    if (ResultsTag().isEmpty()) {
        return {};
    }
    if (m_results.json.isEmpty()) {
        m_results.json = QByteArray::fromStdString(::ResultsDocument(*m_results.list, CChrono::Now()));
    }
    return m_results.json;
}

QByteArray CFeedStream::StateDocument() const {
    const CDisplayState* state = m_source.State();
    return state ? QByteArray::fromStdString(::StateDocument(*state, CChrono::Now())) : QByteArray();
}

// Following the same state again changes nothing, so callers may call this freely. The old
// observer is cancelled before the feed moves on, so it cannot start a check for a state no longer
// followed.
void CFeedStream::Follow(CDisplayState* state) {
    CDisplayState* followed = m_feed.Followed();
    if (state == followed) {
        return;
    }
    m_stateChanges.Cancel();
    // Unfollowed, the list changes unseen; another window's list counts its versions afresh.
    m_snapshotFresh = false;
    // Forgotten so that a later list at the same address still counts as a new generation.
    m_results.list = nullptr;
    m_feed.Follow(state);
    if (state) {
        m_stateChanges = state->ObserveChanges([this] { m_stateCheck.start(); });
    }
}

// The reference holds until the next rebuild. Deliver and Follow clear the flag, so the text is
// never older than the last message.
const QString& CFeedStream::Snapshot() {
    // Readers that come between two messages (a room reconnecting) share one snapshot: a full
    // list's takes a few milliseconds to build.
    if (!m_snapshotFresh) {
        m_snapshot = QString::fromStdString(m_feed.Snapshot());
        m_snapshotFresh = true;
    }
    return m_snapshot;
}

// Runs from m_windowCheck, which ticks only while a relay is set; PublishSnapshot needs that
// relay.
void CFeedStream::FollowWindow() {
    CDisplayState* state = m_source.State();
    // A window that comes after none starts its readers afresh.
    const bool arrived = state && !m_feed.Followed();
    Follow(state);
    if (arrived) {
        PublishSnapshot();
    }
}

void CFeedStream::SetRelay(CRelayPublisher* relay) {
    if (m_relay) {
        // The old relay is still used here, so it must be alive until this call has replaced or
        // removed it.
        m_relay->disconnect(this);
    }
    m_relay = relay;
    m_relaySnapshot.stop();
    m_windowCheck.stop();
    if (!m_relay) {
        // Connected readers still need the state, so it is let go only when there are none.
        if (m_readers == 0) {
            Follow(nullptr);
        }
        return;
    }
    connect(m_relay, &CRelayPublisher::snapshotWanted, this, &CFeedStream::PublishSnapshot);
    // A relay that was away may have been started afresh, its snapshot gone.
    connect(m_relay, &CRelayPublisher::statusChanged, this, [this] {
        if (m_relay->Publishing()) {
            m_relay->PublishLatest(kSnapshotChannel, Snapshot().toUtf8(), kJson);
        }
    });
    Follow(m_source.State());
    PublishSnapshot();
    m_relaySnapshot.start();
    m_windowCheck.start();
}

// Needs a relay. The count starts again because the channel "snapshot" is now up to date.
void CFeedStream::PublishSnapshot() {
    const QByteArray snapshot = Snapshot().toUtf8();
    m_relay->PublishSnapshot(kFeedChannel, snapshot, kJson);
    m_relay->PublishLatest(kSnapshotChannel, snapshot, kJson);
    m_sinceRelaySnapshot = 0;
}

void CFeedStream::RefreshRelaySnapshot() {
    // Without messages since the last one, the relay's snapshot is still right and is not sent
    // again.
    if (m_sinceRelaySnapshot > 0) {
        m_relay->PublishLatest(kSnapshotChannel, Snapshot().toUtf8(), kJson);
        m_sinceRelaySnapshot = 0;
    }
}

void CFeedStream::Add(CUpgradedSocket connection) {
    // Followed first, so that the snapshot below is taken from the current window's state.
    Follow(m_source.State());
    ++m_readers;
    m_hub.AddReader(std::move(connection), Snapshot());
}

void CFeedStream::Deliver(const std::string& message) {
    // Cleared before anything is sent, so that a snapshot asked for from here on includes this
    // message.
    m_snapshotFresh = false;
    if (m_relay) {
        ++m_sinceRelaySnapshot;
        const QByteArray bytes = QByteArray::fromStdString(message);
        if (IsSnapshot(message)) {
            m_relay->PublishSnapshot(kFeedChannel, bytes, kJson);
            m_relay->PublishLatest(kSnapshotChannel, bytes, kJson);
        } else {
            m_relay->PublishMessage(kFeedChannel, bytes, kJson);
        }
    }
    if (m_readers > 0) {
        m_hub.PostMessage(QString::fromStdString(message));
    }
}

void CFeedStream::OnReaderLeft() {
    // The count goes down even with a relay, which by itself keeps the state followed.
    if (--m_readers == 0 && !m_relay) {
        Follow(nullptr);
    }
}
