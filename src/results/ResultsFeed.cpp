// The display state told to other programs as a numbered stream of JSON messages.
#include "results/ResultsFeed.h"

#include "base/JsonWriter.h"
#include "results/DisplayState.h"
#include "results/ResultsJson.h"

namespace {

// {"version":1,"at":<ms>,"seq":<n>,"type":"<type>", and the members `rest` writes}, in a string
// made for about `bytes`.
template <typename Rest>
std::string Message(std::string_view type, std::uint64_t seq, Rest rest, std::size_t bytes = 1024) {
    CJsonWriter json(bytes);
    json.StartObject();
    WriteVersionAndMoment(json, CChrono::Now());
    json.Key("seq").Uint(seq);
    json.Key("type").String(type);
    rest(json);
    json.EndObject();
    return json.Take();
}

void NoMore(CJsonWriter&) {}

} // namespace

CResultsFeed::CResultsFeed(Sink sink) : m_sink(std::move(sink)) {}

// The subscription's callback holds this object's address, so it is cancelled before the members
// go.
CResultsFeed::~CResultsFeed() {
    Follow(nullptr);
}

void CResultsFeed::Follow(CDisplayState* state) {
    if (state == m_state) {
        return;
    }
    m_listChanges.Cancel();
    // True only when one state directly takes the place of another. A first state, or one that
    // comes after nullptr, sends no snapshot by itself.
    const bool replaced = m_state != nullptr && state != nullptr;
    m_state = state;
    if (!m_state) {
        return;
    }
    m_listChanges = m_state->ObserveListChanges([this](const CListChange& change) { OnListChange(change); });
    // The state as found counts as already told, so CheckState sends only what differs from it
    // later.
    m_toldState = StateKey();
    if (replaced) {
        // Raised here because Snapshot uses the number without raising it. A snapshot asked for
        // from outside thus carries the number of the last message told: after message 7 it says
        // 7, and the next change is 8.
        ++m_seq;
        m_sink(Snapshot());
    }
}

std::string CResultsFeed::Snapshot() const {
    if (!m_state) {
        return Message("snapshot", m_seq, NoMore);
    }
    // About what a record of the timing software takes.
    constexpr std::size_t kItemBytes = 640;
    const CResultList& results = m_state->Results();
    return Message(
        "snapshot", m_seq,
        [&](CJsonWriter& json) {
            json.Key("results");
            WriteListItems(json, results);
            json.Key("state");
            WriteState(json, *m_state, CChrono::Now());
        },
        static_cast<std::size_t>(results.Count()) * kItemBytes);
}

void CResultsFeed::OnListChange(const CListChange& change) {
    switch (change.kind) {
    case ListChangeKind::Appended:
    case ListChangeKind::Replaced:
        m_sink(Message(change.kind == ListChangeKind::Appended ? "added" : "replaced", ++m_seq,
                       [&](CJsonWriter& json) {
                           json.Key("item");
                           WriteListItem(json, change.id, change.record);
                       }));
        break;
    case ListChangeKind::DroppedOldest:
        m_sink(Message("dropped", ++m_seq, [&](CJsonWriter& json) { json.Key("count").Int(change.count); }));
        break;
    case ListChangeKind::Cleared:
        m_sink(Message("cleared", ++m_seq, NoMore));
        break;
    }
}

std::string CResultsFeed::StateKey() const {
    CJsonWriter json(1024);
    // A fixed moment instead of the current one, so that the passing of time alone does not alter
    // the key. The state must be set; both callers make sure of it first.
    WriteState(json, *m_state, m_state->RaceInformation().ReceivedAt());
    return json.Take();
}

// List changes come through the subscription, but changes of the state are noticed only when this
// is called. Several changes between two calls give one message, and a change undone in between
// gives none.
void CResultsFeed::CheckState() {
    if (!m_state) {
        return;
    }
    std::string key = StateKey();
    if (key == m_toldState) {
        return;
    }
    m_toldState = std::move(key);
    m_sink(Message("state", ++m_seq, [&](CJsonWriter& json) {
        json.Key("state");
        // The message is written with the current moment, so its text can differ from the key just
        // compared.
        WriteState(json, *m_state, CChrono::Now());
    }));
}
