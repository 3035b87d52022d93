// Moments, durations and times of day in seconds and milliseconds: reading, writing, arithmetic.
#include "base/Chrono.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>

#include "base/Clock.h"
#include "base/Windows1252.h"
#include "platform/LocalTime.h"

namespace {

struct Hms {
    std::int64_t hours;
    std::int64_t minutes;
    std::int64_t seconds;
    std::int64_t fraction;
};

// Reads up to four decimal numbers joined by the given separators, as sscanf with "%ld" does:
// blanks before a number are skipped, a separator must follow at once. Returns how many were read.
int ReadNumbers(const std::string& text, char separator, char lastSeparator, int wanted,
                std::int64_t out[4]) {
    const char* p = text.c_str();
    for (int i = 0; i < wanted; ++i) {
        if (i > 0) {
            const char expected = (i == 3) ? lastSeparator : separator;
            if (*p != expected) {
                return i;
            }
            ++p;
        }
        char* end = nullptr;
        const long long value = std::strtoll(p, &end, 10);
        if (end == p) {
            return i;
        }
        out[i] = value;
        p = end;
    }
    return wanted;
}

std::optional<Hms> Match(const std::string& text, char separator, char lastSeparator, int wanted) {
    std::int64_t numbers[4] = {0, 0, 0, 0};
    if (ReadNumbers(text, separator, lastSeparator, wanted, numbers) != wanted) {
        return std::nullopt;
    }
    return Hms{numbers[0], numbers[1], numbers[2], numbers[3]};
}

// s + m * 60 + h * 3600 and f * 10 ms; absurd numbers that would overflow are no time at all.
std::optional<CChrono> ToChrono(const Hms& t) {
    std::int64_t hourSeconds = 0;
    std::int64_t minuteSeconds = 0;
    std::int64_t seconds = 0;
    std::int64_t millis = 0;
    if (__builtin_mul_overflow(t.hours, 3600, &hourSeconds) ||
        __builtin_mul_overflow(t.minutes, 60, &minuteSeconds) ||
        __builtin_add_overflow(t.seconds, minuteSeconds, &seconds) ||
        __builtin_add_overflow(seconds, hourSeconds, &seconds) ||
        __builtin_mul_overflow(t.fraction, 10, &millis) || millis > INT32_MAX || millis < INT32_MIN) {
        return std::nullopt;
    }
    return CChrono(seconds, static_cast<int>(millis));
}

// Times read from the network can be as large as 64 bits hold; sums and differences of them stop
// at the ends of the range instead of overflowing.
std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
    std::int64_t result = 0;
    if (__builtin_add_overflow(a, b, &result)) {
        return b > 0 ? INT64_MAX : INT64_MIN;
    }
    return result;
}

std::int64_t SaturatingSubtract(std::int64_t a, std::int64_t b) {
    std::int64_t result = 0;
    if (__builtin_sub_overflow(a, b, &result)) {
        return b < 0 ? INT64_MAX : INT64_MIN;
    }
    return result;
}

} // namespace

CChrono CChrono::Now() {
    const WallTime now = WallClockNow();
    return CChrono(now.seconds, now.milliseconds);
}

void CChrono::SetTimeOfDay() {
    m_milliseconds = WallClockNow().milliseconds;
    std::tm local{};
    if (!ToLocalTime(WallClockNow().seconds, local)) {
        m_seconds = 0;
        return;
    }
    m_seconds = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}

bool CChrono::IsLaterThan(const CChrono& other) const {
    if (IsSet() != other.IsSet()) {
        return !IsSet();
    }
    if (!IsSet()) {
        return false;
    }
    return m_seconds > other.m_seconds ||
           (m_seconds == other.m_seconds && m_milliseconds > other.m_milliseconds);
}

CChrono CChrono::Difference(const CChrono& other) const {
    std::int64_t millis = std::int64_t{m_milliseconds} - other.m_milliseconds;
    // Parsed values can hold 1000 ms or more, so one borrow may not be enough.
    const std::int64_t borrow = millis < 0 ? (999 - millis) / 1000 : 0;
    millis += borrow * 1000;
    return CChrono(SaturatingAdd(SaturatingSubtract(m_seconds, other.m_seconds), -borrow),
                   static_cast<int>(millis));
}

CChrono CChrono::Sum(const CChrono& other) const {
    std::int64_t seconds = SaturatingAdd(m_seconds, other.m_seconds);
    std::int64_t millis = std::int64_t{m_milliseconds} + other.m_milliseconds;
    if (millis >= 1000) {
        seconds = SaturatingAdd(seconds, 1);
        millis -= 1000;
    }
    return CChrono(seconds, static_cast<int>(std::clamp<std::int64_t>(millis, INT_MIN, INT_MAX)));
}

bool CChrono::ParseTime(std::string_view text) {
    const std::string copy(text);
    std::optional<Hms> found = Match(copy, ':', '.', 4);
    if (!found) {
        found = Match(copy, '.', '.', 4);
    }
    if (!found) {
        found = Match(copy, '.', '.', 3);
    }
    if (!found) {
        found = Match(copy, ':', ':', 3);
    }
    if (!found) {
        return false;
    }
    const std::optional<CChrono> value = ToChrono(*found);
    if (!value) {
        return false;
    }
    *this = *value;
    return true;
}

std::string CChrono::FormatClock() const {
    if (!IsSet()) {
        return "00:00:00";
    }
    char text[80];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(m_seconds / 3600),
                  static_cast<long long>((m_seconds % 3600) / 60), static_cast<long long>(m_seconds % 60));
    return text;
}

std::string CChrono::FormatStamp() const {
    std::tm local{};
    char clock[16];
    // A moment the system cannot convert shows as the unset stamp rather than as garbage.
    if (!IsSet() || !ToLocalTime(m_seconds, local) ||
        std::strftime(clock, sizeof clock, "%H:%M:%S", &local) == 0) {
        return "00:00:00.00";
    }
    char text[40];
    std::snprintf(text, sizeof text, "%.8s.%02d", clock, m_milliseconds / 10);
    return text;
}

std::string CChrono::FormatLocalTime(std::int64_t moment, const char* pattern, TimeWords words) {
    std::tm local{};
    if (!ToLocalTime(moment, local)) {
        return {};
    }
    // Month and day names come in the locale's encoding; the program's text is Windows-1252.
    const LocalTimeText text = ::FormatLocalTime(local, pattern, words);
    return text.utf8 ? Utf8ToCp1252(text.bytes) : text.bytes;
}
