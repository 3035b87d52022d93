#pragma once

#include <cstdint>
#include <string>

// A kind of log line that someone outside can cause at will (a refused connection, a refused
// page): the first few of each interval are written as they come, the others only counted, and the
// count said in one line once the interval is over. However often it is caused, a kind costs the
// log a few lines an interval. Time is given by the caller in milliseconds of a clock that never
// jumps back.
class CThrottledLog {
public:
    static constexpr int kWrittenPerInterval = 5;
    static constexpr std::int64_t kIntervalMs = 60000;

    // `kind` names the lines in the count: "pages refused for a further layout".
    explicit CThrottledLog(std::string kind) : m_kind(std::move(kind)) {}

    // Writes the level-0 message, or counts it when enough were written this interval.
    void Write(std::int64_t nowMs, const char* format, ...) __attribute__((format(gnu_printf, 3, 4)));
    // Says the count of the interval once it is over; the caller calls it now and then.
    void Flush(std::int64_t nowMs);

private:
    std::string m_kind;
    std::int64_t m_intervalStartMs = 0;
    bool m_started = false;
    int m_written = 0;
    long long m_counted = 0;
};
