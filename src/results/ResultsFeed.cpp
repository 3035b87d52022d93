// The display state told to other programs as a numbered stream of JSON messages.
#include "results/ResultsFeed.h"

#include "results/DisplayState.h"
#include "results/ResultsJson.h"

CResultsFeed::CResultsFeed(Sink sink) : m_sink(std::move(sink)) {}

CResultsFeed::~CResultsFeed() {
    Follow(nullptr);
}

void CResultsFeed::Follow(CDisplayState* state) {
    if (state == m_state) {
        return;
    }
    m_listChanges.Cancel();
    const bool replaced = m_state != nullptr && state != nullptr;
    m_state = state;
    if (!m_state) {
        return;
    }
    m_listChanges = m_state->ObserveListChanges([this](const CListChange& change) { OnListChange(change); });
    m_toldState = StateKey();
    if (replaced) {
        ++m_seq;
        m_sink(Snapshot());
    }
}

std::string CResultsFeed::Opening(std::string_view type, std::uint64_t seq) const {
    std::string json = "{";
    AppendVersionAndMoment(json, CChrono::Now());
    json += ",\"seq\":" + std::to_string(seq) + ",\"type\":\"";
    json += type;
    json += '"';
    return json;
}

std::string CResultsFeed::Snapshot() const {
    std::string json = Opening("snapshot", m_seq);
    if (m_state) {
        json += ",\"results\":";
        AppendListItems(json, m_state->Results());
        json += ",\"state\":";
        AppendState(json, *m_state, CChrono::Now());
    }
    json += '}';
    return json;
}

void CResultsFeed::Send(std::string message) {
    message += '}';
    m_sink(message);
}

void CResultsFeed::OnListChange(const CListChange& change) {
    std::string json;
    switch (change.kind) {
    case ListChangeKind::Appended:
    case ListChangeKind::Replaced:
        json = Opening(change.kind == ListChangeKind::Appended ? "added" : "replaced", ++m_seq);
        json += ",\"item\":";
        AppendListItem(json, change.id, change.record);
        break;
    case ListChangeKind::DroppedOldest:
        json = Opening("dropped", ++m_seq) + ",\"count\":" + std::to_string(change.count);
        break;
    case ListChangeKind::Cleared:
        json = Opening("cleared", ++m_seq);
        break;
    }
    Send(std::move(json));
}

std::string CResultsFeed::StateKey() const {
    std::string key;
    AppendState(key, *m_state, m_state->RaceInformation().ReceivedAt());
    return key;
}

void CResultsFeed::CheckState() {
    if (!m_state) {
        return;
    }
    std::string key = StateKey();
    if (key == m_toldState) {
        return;
    }
    m_toldState = std::move(key);
    std::string json = Opening("state", ++m_seq);
    json += ",\"state\":";
    AppendState(json, *m_state, CChrono::Now());
    Send(std::move(json));
}
