#pragma once

#include <atomic>
#include <cstdint>

#include "base/Clock.h"

// A clock a test sets and moves by hand. It replaces the system clock while it lives.
class FakeClock : public IClock {
public:
    explicit FakeClock(std::int64_t seconds = 0, int milliseconds = 0, std::int64_t tickMs = 0)
        : m_millisSinceEpoch(seconds * 1000 + milliseconds), m_tickMs(tickMs) {
        SetClock(this);
    }
    ~FakeClock() override { SetClock(nullptr); }
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    WallTime Now() const override {
        const std::int64_t ms = m_millisSinceEpoch.load();
        return {ms / 1000, static_cast<int>(ms % 1000)};
    }
    std::int64_t TickMs() const override { return m_tickMs.load(); }

    void SetNow(std::int64_t seconds, int milliseconds = 0) {
        m_millisSinceEpoch = seconds * 1000 + milliseconds;
    }
    // Moves both the wall time and the tick forward.
    void Advance(std::int64_t ms) {
        m_millisSinceEpoch += ms;
        m_tickMs += ms;
    }

private:
    std::atomic<std::int64_t> m_millisSinceEpoch;
    std::atomic<std::int64_t> m_tickMs;
};
