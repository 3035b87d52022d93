#pragma once

#include <locale.h>

// Whose words month and day names take in formatted times.
enum class TimeWords {
    English,
    // The user's time locale, as the environment names it: LC_ALL, then LC_TIME, then LANG.
    User,
};

// A locale whose time category gives those words; the C locale stands in for a user's locale
// the system cannot make. Made once per name and kept for the whole run; null only when even
// the C locale cannot be made.
locale_t TimeLocale(TimeWords words);
