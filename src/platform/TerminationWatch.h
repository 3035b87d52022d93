#pragma once

#include <functional>
#include <memory>

// The system's requests that the program end, turned into calls of a handler on a thread of the
// watch's own, so that the program ends through its usual shutdown rather than wherever the request
// found it. On Linux: SIGTERM and SIGINT (a desktop log-out, `kill`, Ctrl+C in a terminal); each
// handler is used once, so a second signal ends a program that no longer responds the default way.
// On Windows: a console's Ctrl+C, Ctrl+Break and close, and the log-off and shut-down it sees; for
// the last three Windows ends the process once the handler returns, so the watch holds the system
// back until the process has ended (at most as long as Windows allows). One watch per process: a
// second one takes the requests over.
//
// The handler runs on the watch's thread and must only hand the request on (post it to the user
// interface thread); it gets the request's name ("SIGTERM", "Ctrl+C", "log-off", ...).
class CTerminationWatch {
public:
    using Handler = std::function<void(const char* request)>;

    explicit CTerminationWatch(Handler handler);
    ~CTerminationWatch();
    CTerminationWatch(const CTerminationWatch&) = delete;
    CTerminationWatch& operator=(const CTerminationWatch&) = delete;

    // False when the requests could not be watched: they keep the system's default.
    bool Installed() const;

    struct State;

private:
    std::unique_ptr<State> m_state;
};
