// The display delay: results held back first in, first out until they are due.
#include "results/DelayedDisplay.h"

namespace {

bool IsDue(const CDelayedResult& entry, const CChrono& now) {
    // A delay of 1500 ms is added as 1 s and 500 ms.
    const CChrono due = entry.arrival.Sum(CChrono(entry.delay / 1000, entry.delay % 1000));
    return now.IsLaterThan(due);
}

} // namespace

void CDelayedDisplay::QueueDelayedResult(std::unique_ptr<TagList> tags, int status) {
    m_queue.push_back(CDelayedResult{status, std::move(tags), CChrono::Now(), m_delay});
}

void CDelayedDisplay::FlushDelayedResults(int mode, const Release& release) {
    if (mode != FLUSH_DUE && mode != FLUSH_ALL) {
        return;
    }
    const CChrono now = CChrono::Now();
    // Only the head is checked: all entries carry the same delay, so the rest is due later.
    while (!m_queue.empty() && (mode == FLUSH_ALL || IsDue(m_queue.front(), now))) {
        CDelayedResult entry = std::move(m_queue.front());
        m_queue.pop_front();
        release(std::move(entry.tags), entry.status);
    }
}

void CDelayedDisplay::SetDisplayDelay(int ms, const Release& release) {
    if (ms == m_delay) {
        return;
    }
    if (ms != 0) {
        for (CDelayedResult& entry : m_queue) {
            entry.delay = ms;
        }
    } else {
        FlushDelayedResults(FLUSH_ALL, release);
    }
    m_delay = ms;
}

int CDelayedDisplay::DisplayDelay() const {
    return m_delay;
}

size_t CDelayedDisplay::QueuedCount() const {
    return m_queue.size();
}
