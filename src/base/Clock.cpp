// The program's one source of the current time, which a test may replace with its own clock.
#include "base/Clock.h"

#include <atomic>
#include <chrono>

namespace {

std::atomic<const IClock*> g_clock{nullptr};

WallTime SystemNow() {
    using namespace std::chrono;
    const auto sinceEpoch = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    // Floor division keeps the millisecond part in 0..999 before 1970 as well.
    std::int64_t seconds = sinceEpoch / 1000;
    std::int64_t millis = sinceEpoch % 1000;
    // Division truncates toward zero: -1 ms gives 0 s and -1 ms, corrected here to -1 s and 999
    // ms.
    if (millis < 0) {
        millis += 1000;
        seconds -= 1;
    }
    return {seconds, static_cast<int>(millis)};
}

std::int64_t SystemTickMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

WallTime WallClockNow() {
    // Loaded once, so the null test and the call use the same pointer even if SetClock runs in
    // between.
    const IClock* clock = g_clock.load();
    return clock ? clock->Now() : SystemNow();
}

std::int64_t MonotonicMs() {
    const IClock* clock = g_clock.load();
    return clock ? clock->TickMs() : SystemTickMs();
}

void SetClock(const IClock* clock) {
    g_clock.store(clock);
}
