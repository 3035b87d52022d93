// Local time on Linux: the system's time zone and the month and day names of a locale.
#include "platform/LocalTime.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include <langinfo.h>
#include <locale.h>

namespace {

const char* UserTimeLocaleName() {
    for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) {
            return value;
        }
    }
    return "C";
}

// Making a locale reads the locale files, and the C library leaks a little at each one made under
// LOCPATH: each name is made once.
class CLocaleCache {
public:
    ~CLocaleCache() {
        for (const auto& [name, locale] : m_made) {
            ::freelocale(locale);
        }
    }

    locale_t Named(const std::string& name) {
        const std::lock_guard<std::mutex> lock(m_mutex);
        auto found = m_made.find(name);
        if (found != m_made.end()) {
            return found->second;
        }
        locale_t locale = ::newlocale(LC_ALL_MASK, name.c_str(), static_cast<locale_t>(nullptr));
        if (locale) {
            m_made.emplace(name, locale);
        }
        return locale;
    }

private:
    std::mutex m_mutex;
    std::map<std::string, locale_t> m_made;
};

locale_t LocaleNamed(const std::string& name) {
    static CLocaleCache cache;
    return cache.Named(name);
}

// The C locale stands in for a user's locale the system cannot make; null only when even that
// cannot be made.
locale_t TimeLocale(TimeWords words) {
    locale_t locale = words == TimeWords::User ? LocaleNamed(UserTimeLocaleName()) : nullptr;
    return locale ? locale : LocaleNamed("C");
}

} // namespace

bool ToLocalTime(std::int64_t moment, std::tm& local) {
    const std::time_t time = static_cast<std::time_t>(moment);
    return ::localtime_r(&time, &local) != nullptr;
}

std::optional<std::int64_t> FromLocalTime(const std::tm& local) {
    std::tm copy = local;
    const std::time_t moment = std::mktime(&copy);
    return moment == static_cast<std::time_t>(-1) ? std::nullopt : std::optional<std::int64_t>(moment);
}

LocalTimeText FormatLocalTime(const std::tm& local, const char* pattern, TimeWords words) {
    // A locale object of its own rather than the process's, which the Qt layer sets to the user's
    // and which the connection thread shares.
    locale_t locale = TimeLocale(words);
    char text[128];
    if (!locale || ::strftime_l(text, sizeof text, pattern, &local, locale) == 0) {
        return {};
    }
    return {text, std::strcmp(::nl_langinfo_l(CODESET, locale), "UTF-8") == 0};
}
