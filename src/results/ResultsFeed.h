#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/Observers.h"
#include "results/ResultList.h"

class CDisplayState;

// The display state told to other programs as a stream of JSON messages (ResultsJson.h), each
// numbered one more than the one before: every change of the result list as it happens, and the
// rest of the state (screen mode, races, podium, special list) whenever it differs from what was
// last told, the race clocks running on aside. A reader starts from a snapshot, numbered as the
// last message before it. Runs on the user-interface thread.
class CResultsFeed {
public:
    using Sink = std::function<void(const std::string& message)>;

    explicit CResultsFeed(Sink sink);
    ~CResultsFeed();
    CResultsFeed(const CResultsFeed&) = delete;
    CResultsFeed& operator=(const CResultsFeed&) = delete;

    // Follows that state's changes from now on; none stops. Another state than the one followed
    // (a new display window) goes to the sink as a snapshot: it replaces everything told before.
    void Follow(CDisplayState* state);
    CDisplayState* Followed() const { return m_state; }

    // Everything at once for a new reader: the items and the state.
    std::string Snapshot() const;
    // Sends a state message when the state differs from the last one told. Whoever hears of the
    // state's changes calls this once they are made.
    void CheckState();

private:
    void OnListChange(const CListChange& change);
    // The state as told, but with the clocks where the race list put them, so it changes only
    // when something other than time does.
    std::string StateKey() const;

    Sink m_sink;
    CDisplayState* m_state = nullptr;
    CSubscription m_listChanges;
    std::uint64_t m_seq = 0;
    std::string m_toldState;
};
