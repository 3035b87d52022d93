#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/LocalTime.h"

// A time value of whole seconds and milliseconds: a moment (seconds since 1 January 1970, UTC),
// a duration or a time of day. A value of exactly zero counts as unset. Seconds are 64 bits wide
// so moments after January 2038 work.
class CChrono {
public:
    CChrono() = default;
    CChrono(std::int64_t seconds, int milliseconds) : m_seconds(seconds), m_milliseconds(milliseconds) {}

    std::int64_t Seconds() const { return m_seconds; }
    int Milliseconds() const { return m_milliseconds; }

    // The current moment from the program clock.
    static CChrono Now();
    // The current local time of day: hours * 3600 + minutes * 60 + seconds, and the milliseconds.
    void SetTimeOfDay();

    bool IsSet() const { return m_seconds != 0 || m_milliseconds != 0; }
    // Strictly later; an unset value counts as later than any set one.
    bool IsLaterThan(const CChrono& other) const;
    // this - other, borrowing from the seconds when the milliseconds run short.
    CChrono Difference(const CChrono& other) const;
    // this + other, carrying a second when the milliseconds reach 1000.
    CChrono Sum(const CChrono& other) const;

    // Reads "h:m:s.f" or "h.m.s.f" (f in hundredths), else "h.m.s" or "h:m:s". Numbers may be signed
    // and are not range-checked; text after the last number is ignored. On failure the value stays
    // as it was and the result is false.
    bool ParseTime(std::string_view text);

    // "hh:mm:ss" of the seconds, hours not wrapped at 24; "00:00:00" when unset.
    std::string FormatClock() const;
    // The local time of day of the moment and its hundredths, "hh:mm:ss.cc"; "00:00:00.00" when unset.
    std::string FormatStamp() const;

    // The moment in local time formatted with strftime (an ASCII pattern), month and day names in
    // those words, at most 127 characters, as Windows-1252 text; empty on failure.
    static std::string FormatLocalTime(std::int64_t moment, const char* pattern, TimeWords words);

    bool operator==(const CChrono&) const = default;

private:
    std::int64_t m_seconds = 0;
    int m_milliseconds = 0;
};
