#include "web/FeedStream.h"

#include <QWebSocket>

#include "results/DisplayState.h"
#include "results/ResultsJson.h"
#include "web/DisplaySource.h"
#include "web/LiveClient.h"

namespace {

CChrono Now() {
    CChrono now;
    now.SetNow();
    return now;
}

} // namespace

CFeedStream::CFeedStream(IDisplaySource& source, const CWebLimits& limits, QObject* parent)
    : QObject(parent), m_source(source), m_limits(limits),
      m_feed([this](const std::string& message) { Deliver(message); }) {
    m_stateCheck.setSingleShot(true);
    m_stateCheck.setInterval(0);
    connect(&m_stateCheck, &QTimer::timeout, this, [this] { m_feed.CheckState(); });
    m_watchTimer.setInterval(m_limits.watchMs);
    connect(&m_watchTimer, &QTimer::timeout, this, &CFeedStream::Watch);
}

CFeedStream::~CFeedStream() {
    Follow(nullptr);
    for (CLiveClient* reader : m_readers) {
        reader->disconnect(this);
        delete reader;
    }
}

QByteArray CFeedStream::ResultsDocument() const {
    const CDisplayState* state = m_source.State();
    return state ? QByteArray::fromStdString(::ResultsDocument(state->Results(), Now())) : QByteArray();
}

QByteArray CFeedStream::StateDocument() const {
    const CDisplayState* state = m_source.State();
    return state ? QByteArray::fromStdString(::StateDocument(*state, Now())) : QByteArray();
}

void CFeedStream::Follow(CDisplayState* state) {
    CDisplayState* followed = m_feed.Followed();
    if (state == followed) {
        return;
    }
    // A state that is no longer the window's is gone with its window.
    if (followed && followed == m_source.State()) {
        followed->RemoveChangeObserver(m_observerId);
    }
    // Unfollowed, the list changes unseen.
    m_snapshotFresh = false;
    m_feed.Follow(state);
    if (state) {
        m_observerId = state->AddChangeObserver([this] { m_stateCheck.start(); });
    }
}

void CFeedStream::Add(std::unique_ptr<QWebSocket> socket) {
    Follow(m_source.State());
    // Readers that come between two messages (a room reconnecting) share one snapshot: a full
    // list's takes a few milliseconds to build.
    if (!m_snapshotFresh) {
        m_snapshot = QString::fromStdString(m_feed.Snapshot());
        m_snapshotFresh = true;
    }
    const QString& snapshot = m_snapshot;
    // The snapshot may be large; what waits beyond it counts as falling behind.
    CWebLimits limits = m_limits;
    limits.maxQueuedBytes += snapshot.size() * 3;
    auto* reader = new CLiveClient(std::move(socket), limits, this);
    connect(reader, &CLiveClient::closed, this, &CFeedStream::Remove);
    m_readers.push_back(reader);
    reader->SendText(snapshot);
    m_watchTimer.start();
}

void CFeedStream::Deliver(const std::string& message) {
    m_snapshotFresh = false;
    const QString text = QString::fromStdString(message);
    // A reader dropped on the way leaves the list: walk a copy.
    const std::vector<CLiveClient*> readers = m_readers;
    for (CLiveClient* reader : readers) {
        reader->SendText(text);
    }
}

void CFeedStream::Remove(CLiveClient* reader) {
    std::erase(m_readers, reader);
    reader->deleteLater();
    if (m_readers.empty()) {
        Follow(nullptr);
        m_watchTimer.stop();
    }
}

void CFeedStream::Watch() {
    const std::vector<CLiveClient*> readers = m_readers;
    for (CLiveClient* reader : readers) {
        reader->Watch();
    }
}
