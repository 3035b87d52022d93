#pragma once

#include <cstdint>

// The current moment: whole seconds since 1 January 1970 (UTC) and the millisecond part.
struct WallTime {
    std::int64_t seconds = 0;
    int milliseconds = 0;
};

// Where the program reads the time. The system clock serves unless a test installs its own.
class IClock {
public:
    virtual ~IClock() = default;
    virtual WallTime Now() const = 0;
    // Milliseconds from an arbitrary start that never jumps back.
    virtual std::int64_t TickMs() const = 0;
};

WallTime WallClockNow();
std::int64_t MonotonicMs();

// Installs a clock in place of the system clock; nullptr restores the system clock. The caller
// keeps the clock alive while it is installed.
void SetClock(const IClock* clock);
