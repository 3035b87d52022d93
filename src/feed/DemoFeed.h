#pragma once

#include <atomic>
#include <thread>

// The generated race meeting served on a free loopback port, so the program can be tried without
// the timing software. It plays ten times faster than real time and starts again when done.
// Threads: Start, Stop and the destructor on one thread; the race is served on a thread of its own,
// which shares only the stop flag.
class CDemoFeed {
public:
    CDemoFeed() = default;
    ~CDemoFeed();
    CDemoFeed(const CDemoFeed&) = delete;
    CDemoFeed& operator=(const CDemoFeed&) = delete;

    // Starts serving on 127.0.0.1; the port, or 0 when no port could be listened on.
    int Start();
    void Stop();

private:
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
