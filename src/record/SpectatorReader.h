#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "record/SpectatorResults.h"

// The spectators' questions answered on a thread of their own, with its own read-only
// connection to the day file, so that no read of the record ever waits on the thread that asks.
// Threads: Ask from any thread; each reply is called on the reader's thread and must hand the
// answer over at once.
class CSpectatorReader {
public:
    using Reply = std::function<void(SpectatorAnswer answer)>;

    // Past this many questions waiting, a new one is refused at once.
    static constexpr std::size_t kMaxWaiting = 64;

    CSpectatorReader();
    // Answers the question under way; those still waiting are dropped, their replies never called.
    ~CSpectatorReader();
    CSpectatorReader(const CSpectatorReader&) = delete;
    CSpectatorReader& operator=(const CSpectatorReader&) = delete;

    // The question about the day file at `dayFile`; false, with nothing queued, when too many wait.
    bool Ask(std::string dayFile, SpectatorRequest request, Reply reply);

private:
    struct Question {
        std::string dayFile;
        SpectatorRequest request;
        Reply reply;
    };

    void Run();

    std::mutex m_mutex; // guards what follows, up to the reader thread's own members
    std::condition_variable m_wake;
    std::deque<Question> m_questions;
    bool m_stop = false;

    // The reader thread's own.
    std::string m_dayFile;
    CSpectatorResults m_results;

    std::thread m_thread; // last: it starts once everything above exists
};
