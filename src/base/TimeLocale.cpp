#include "base/TimeLocale.h"

#include <cstdlib>
#include <map>
#include <mutex>
#include <string>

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

} // namespace

locale_t TimeLocale(TimeWords words) {
    locale_t locale = words == TimeWords::User ? LocaleNamed(UserTimeLocaleName()) : nullptr;
    return locale ? locale : LocaleNamed("C");
}
