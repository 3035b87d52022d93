// Local time on Windows: the zone of the Windows settings and the user's regional format.
#include "platform/LocalTime.h"

#include <array>

#include <windows.h>

#include "platform/Utf16Windows.h"

namespace {

// File times count 100 ns steps from 1601; the program's moments count seconds from 1970.
constexpr std::int64_t kTicksPerSecond = 10000000;
constexpr std::int64_t kUnixToFileTimeSeconds = 11644473600;
// The last second SYSTEMTIME holds (year 30827), well within the 64-bit file time.
constexpr std::int64_t kLastMoment = 910692730085;

FILETIME ToFileTime(std::int64_t moment) {
    const auto ticks = static_cast<std::uint64_t>((moment + kUnixToFileTimeSeconds) * kTicksPerSecond);
    return {static_cast<DWORD>(ticks & 0xFFFFFFFFu), static_cast<DWORD>(ticks >> 32)};
}

int DayOfYear(int year, int month, int day) {
    static constexpr int kDaysBefore[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return kDaysBefore[month - 1] + day - 1 + (leap && month > 2 ? 1 : 0);
}

constexpr std::array<const char*, 12> kEnglishMonths = {"January",   "February", "March",    "April",
                                                        "May",       "June",     "July",     "August",
                                                        "September", "October",  "November", "December"};
constexpr std::array<const char*, 7> kEnglishDays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                     "Thursday", "Friday", "Saturday"};

// A name of the user's regional format; the English one when Windows has none.
std::string UserName(LCTYPE type, const char* english) {
    wchar_t name[80];
    const int length = ::GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, type, name, 80);
    return length > 1 ? Utf8(std::wstring(name, static_cast<size_t>(length - 1))) : english;
}

// Windows counts days from Monday (LOCALE_SDAYNAME1), the C library from Sunday.
std::string DayName(int weekday, bool abbreviated, TimeWords words) {
    const std::string english = kEnglishDays.at(static_cast<size_t>(weekday));
    if (words == TimeWords::English) {
        return abbreviated ? english.substr(0, 3) : english;
    }
    const int fromMonday = (weekday + 6) % 7;
    return UserName((abbreviated ? LOCALE_SABBREVDAYNAME1 : LOCALE_SDAYNAME1) + fromMonday,
                    abbreviated ? english.substr(0, 3).c_str() : english.c_str());
}

std::string MonthName(int month, bool abbreviated, TimeWords words) {
    const std::string english = kEnglishMonths.at(static_cast<size_t>(month));
    if (words == TimeWords::English) {
        return abbreviated ? english.substr(0, 3) : english;
    }
    return UserName((abbreviated ? LOCALE_SABBREVMONTHNAME1 : LOCALE_SMONTHNAME1) + month,
                    abbreviated ? english.substr(0, 3).c_str() : english.c_str());
}

// A name put into a strftime pattern as literal text.
std::string Literal(const std::string& text) {
    std::string literal;
    for (char c : text) {
        literal += c;
        if (c == '%') {
            literal += '%';
        }
    }
    return literal;
}

// The C library's names follow the process's locale, which Qt sets: the names are written into
// the pattern before it formats the rest, which is digits alone.
std::string WithNames(const std::tm& local, const char* pattern, TimeWords words) {
    std::string resolved;
    for (const char* p = pattern; *p; ++p) {
        if (*p != '%' || p[1] == '\0') {
            resolved += *p;
            continue;
        }
        const char field = *++p;
        if (field == 'B' || field == 'b') {
            resolved += Literal(MonthName(local.tm_mon, field == 'b', words));
        } else if (field == 'A' || field == 'a') {
            resolved += Literal(DayName(local.tm_wday, field == 'a', words));
        } else {
            resolved += '%';
            resolved += field;
        }
    }
    return resolved;
}

} // namespace

bool ToLocalTime(std::int64_t moment, std::tm& local) {
    // The C library would follow a TZ variable, which Windows users never set and which it reads
    // with the United States' summer-time rules: the system's zone decides, as for every program.
    if (moment < -kUnixToFileTimeSeconds || moment > kLastMoment) {
        return false;
    }
    const FILETIME file = ToFileTime(moment);
    SYSTEMTIME universal{};
    SYSTEMTIME wall{};
    if (!::FileTimeToSystemTime(&file, &universal) ||
        !::SystemTimeToTzSpecificLocalTime(nullptr, &universal, &wall)) {
        return false;
    }
    local = {};
    local.tm_year = wall.wYear - 1900;
    local.tm_mon = wall.wMonth - 1;
    local.tm_mday = wall.wDay;
    local.tm_hour = wall.wHour;
    local.tm_min = wall.wMinute;
    local.tm_sec = wall.wSecond;
    local.tm_wday = wall.wDayOfWeek;
    local.tm_yday = DayOfYear(wall.wYear, wall.wMonth, wall.wDay);
    local.tm_isdst = -1;
    return true;
}

std::optional<std::int64_t> FromLocalTime(const std::tm& local) {
    // Normalised first, as mktime does: 25 hours is the next day at one.
    std::tm copy = local;
    copy.tm_isdst = 0;
    const __time64_t asUniversal = ::_mkgmtime64(&copy);
    if (asUniversal == -1) {
        return std::nullopt;
    }
    std::tm fields{};
    if (::_gmtime64_s(&fields, &asUniversal) != 0) {
        return std::nullopt;
    }
    const SYSTEMTIME wall{static_cast<WORD>(fields.tm_year + 1900), static_cast<WORD>(fields.tm_mon + 1),
                          static_cast<WORD>(fields.tm_wday),        static_cast<WORD>(fields.tm_mday),
                          static_cast<WORD>(fields.tm_hour),        static_cast<WORD>(fields.tm_min),
                          static_cast<WORD>(fields.tm_sec),         0};
    SYSTEMTIME universal{};
    FILETIME file{};
    if (!::TzSpecificLocalTimeToSystemTime(nullptr, &wall, &universal) ||
        !::SystemTimeToFileTime(&universal, &file)) {
        return std::nullopt;
    }
    const std::int64_t ticks = (static_cast<std::int64_t>(file.dwHighDateTime) << 32) | file.dwLowDateTime;
    return ticks / kTicksPerSecond - kUnixToFileTimeSeconds;
}

LocalTimeText FormatLocalTime(const std::tm& local, const char* pattern, TimeWords words) {
    if ((local.tm_mon < 0 || local.tm_mon > 11) || (local.tm_wday < 0 || local.tm_wday > 6)) {
        return {};
    }
    char text[256];
    const std::string resolved = WithNames(local, pattern, words);
    if (std::strftime(text, sizeof text, resolved.c_str(), &local) == 0) {
        return {};
    }
    return {text, true};
}
