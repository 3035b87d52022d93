#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

// Local time as the system knows it: the time zone and the month and day names of a locale.

// Whose words month and day names take in formatted times.
enum class TimeWords {
    English,
    // The user's own: on Linux the time locale the environment names (LC_ALL, then LC_TIME, then
    // LANG), on Windows the user's regional format.
    User,
};

// The moment (seconds since 1970) in the local time zone; false when the system cannot convert it.
// The zone is the system's: on Linux the one TZ or /etc/localtime names, on Windows the one of the
// Windows settings.
bool ToLocalTime(std::int64_t moment, std::tm& local);
// The moment of a local time, as mktime takes it (fields out of range carry over; tm_isdst -1
// when the date decides); nothing when the system cannot tell.
std::optional<std::int64_t> FromLocalTime(const std::tm& local);

// A formatted time and the encoding its bytes are in.
struct LocalTimeText {
    std::string bytes;
    bool utf8 = false;
};

// strftime's pattern applied to a local time, with month and day names in the chosen words. Empty
// bytes when the text cannot be made.
LocalTimeText FormatLocalTime(const std::tm& local, const char* pattern, TimeWords words);
