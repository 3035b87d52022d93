// Refuses a client address for a while after too many wrong attempts in a short time.
#include "base/AttemptLimiter.h"

#include <iterator>

// Both public calls first drop what has expired for every address, so even this query changes the
// map. Failed alone records attempts and sets the end of a block; asking here does not count as an
// attempt.
bool CAttemptLimiter::Blocked(const std::string& address, std::int64_t nowMs) {
    Forget(nowMs);
    const auto found = m_records.find(address);
    return found != m_records.end() && nowMs < found->second.blockedUntilMs;
}

void CAttemptLimiter::Failed(const std::string& address, std::int64_t nowMs) {
    Forget(nowMs);
    Record& record = m_records[address];
    record.failuresMs.push_back(nowMs);
    // The sixth failure within the window starts the block. Dropping the oldest leaves five, so a
    // further failure while those are still recent renews it.
    if (static_cast<int>(record.failuresMs.size()) > kAllowed) {
        record.blockedUntilMs = nowMs + kBlockMs;
        record.failuresMs.pop_front();
    }
}

void CAttemptLimiter::Forget(std::int64_t nowMs) {
    for (auto entry = m_records.begin(); entry != m_records.end();) {
        std::deque<std::int64_t>& failures = entry->second.failuresMs;
        while (!failures.empty() && nowMs - failures.front() >= kWindowMs) {
            failures.pop_front();
        }
        entry = failures.empty() && nowMs >= entry->second.blockedUntilMs ? m_records.erase(entry)
                                                                          : std::next(entry);
    }
}
