#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>

#include "base/Chrono.h"
#include "intake/TagList.h"

// A result held back by the display delay.
struct CDelayedResult {
    int status = 0;
    std::unique_ptr<TagList> tags;
    CChrono arrival;
    int delay = 0; // milliseconds
};

// Modes of FlushDelayedResults.
constexpr int FLUSH_DUE = 0;
constexpr int FLUSH_ALL = 1;

// The display delay and the results it holds, first in, first out. The application object holds
// the program's: the delay outlives a display window and every run starts without one. Entries still queued
// when it is destroyed are freed, never shown. Threads: the user-interface thread alone, so it takes no lock;
// a release may call back in.
class CDelayedDisplay {
public:
    // Where a released result goes (the display window's HandleTagList).
    using Release = std::function<void(std::unique_ptr<TagList> tags, int status)>;

    // Arrival is now, from the program clock; the delay is the current display delay.
    void QueueDelayedResult(std::unique_ptr<TagList> tags, int status);
    // FLUSH_DUE releases the entries whose delay has passed, FLUSH_ALL every entry, in arrival
    // order; other modes do nothing.
    void FlushDelayedResults(int mode, const Release& release);
    // A new delay applies to the queued entries from their arrival; 0 releases them all at once.
    void SetDisplayDelay(int ms, const Release& release);

    int DisplayDelay() const;
    size_t QueuedCount() const;

private:
    std::deque<CDelayedResult> m_queue;
    int m_delay = 0;
};
