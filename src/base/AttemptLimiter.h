#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>

// Counts wrong attempts per client address: more than kAllowed within any kWindowMs and the
// address is refused for kBlockMs from the attempt that went over. Time is given by the caller in
// milliseconds of a clock that never jumps back.
class CAttemptLimiter {
public:
    static constexpr int kAllowed = 5;
    static constexpr std::int64_t kWindowMs = 60000;
    static constexpr std::int64_t kBlockMs = 60000;

    // Whether the address is refused at `nowMs`.
    bool Blocked(const std::string& address, std::int64_t nowMs);
    // A wrong attempt from the address at `nowMs`.
    void Failed(const std::string& address, std::int64_t nowMs);

private:
    struct Record {
        // The wrong attempts of the last kWindowMs, oldest first; never more than kAllowed + 1.
        std::deque<std::int64_t> failuresMs;
        std::int64_t blockedUntilMs = 0;
    };

    void Forget(std::int64_t nowMs);

    // Addresses with a wrong attempt in the last minute or a block running: a flood of addresses
    // costs memory only as long as it lasts.
    std::map<std::string, Record> m_records;
};
