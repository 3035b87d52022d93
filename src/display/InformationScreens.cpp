#include "display/InformationScreens.h"

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <ctime>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <langinfo.h>
#include <locale.h>

#include "base/Language.h"
#include "base/Windows1252.h"
#include "display/Canvas.h"
#include "display/FittedText.h"
#include "display/ScreenColours.h"

namespace {

constexpr TextPair kNotStarted{"Non d\xE9marr\xE9"
                               "e",
                               "Not yet started"};
constexpr TextPair kNoRace{"Aucune course", "No race"};

CChrono Now() {
    CChrono now;
    now.SetNow();
    return now;
}

// A name in the top third of the area, its clock in the lower two thirds.
void PaintNameOverClock(Canvas& canvas, const Rect& area, std::string_view name, std::string_view clock) {
    const int h = area.Height();
    DrawFittedText(canvas, {area.left, area.top, area.right, area.bottom - 2 * h / 3}, name);
    DrawFittedText(canvas, {area.left, area.top + h / 3, area.right, area.bottom}, clock);
}

Rect InsetByTenth(const Rect& rect) {
    const int side = rect.Width() / 10;
    return {rect.left + side, rect.top, rect.right - side, rect.bottom};
}

// The user's time locale, named as the C library resolves "": LC_ALL, then LC_TIME, then LANG.
const char* UserTimeLocaleName() {
    for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) {
            return value;
        }
    }
    return "C";
}

// Locale objects are made once per name and kept: making one reads the locale files, and the C
// library leaks a little at each one made under LOCPATH.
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

RaceClock ComputeRaceClock(std::string_view time, const CChrono& receivedAt, const CChrono& now) {
    CChrono atSending;
    if (!atSending.ParseTime(time) || !atSending.IsSet()) {
        return {std::string(Tr(kNotStarted)), kNotStartedColour};
    }
    return {atSending.Sum(now.Difference(receivedAt)).FormatClock(), kClockColour};
}

// A locale object of its own rather than setlocale: the process-wide locale is shared with the
// connection thread, and a date needs only the time category's words.
std::string LocalDateText(std::int64_t moment) {
    locale_t locale = LocaleNamed(UserTimeLocaleName());
    if (!locale) {
        locale = LocaleNamed("C");
    }
    const std::time_t seconds = static_cast<std::time_t>(moment);
    std::tm local{};
    char text[128] = {};
    std::string date;
    if (locale && ::localtime_r(&seconds, &local) &&
        ::strftime_l(text, sizeof text, "%d %B %Y", &local, locale)) {
        const std::string_view codeset = ::nl_langinfo_l(CODESET, locale);
        date = codeset == "UTF-8" ? Utf8ToCp1252(text) : std::string(text);
    }
    return date;
}

void PaintDateTime(Canvas& canvas, const Rect& content) {
    const CChrono now = Now();
    CChrono timeOfDay;
    timeOfDay.SetTimeOfDay();
    canvas.SetTextColour(kClockColour);
    PaintNameOverClock(canvas, content, LocalDateText(now.Seconds()), timeOfDay.FormatClock());
}

void PaintAllRaces(Canvas& canvas, const Rect& content, const CRaceInformation& raceInformation) {
    const std::vector<RaceEntry>& races = raceInformation.Races();
    if (races.empty()) {
        return;
    }
    // The longest name, the first of equals, sizes every row alike.
    const auto longest =
        std::max_element(races.begin(), races.end(), [](const RaceEntry& a, const RaceEntry& b) {
            return a.name.size() < b.name.size();
        });
    const std::string_view measure = longest->name;
    const int n = content.Height() / static_cast<int>(races.size());
    const int w = (n - 20) / 2;
    const Rect columns = InsetByTenth(content);
    const CChrono now = Now();
    for (size_t r = 0; r < races.size(); ++r) {
        const int rowTop = content.top + static_cast<int>(r) * n;
        const RaceClock clock = ComputeRaceClock(races[r].time, raceInformation.ReceivedAt(), now);
        canvas.SetTextColour(clock.colour);
        DrawFittedText(canvas, {columns.left, rowTop + 10, columns.right, rowTop + n - 10 - w}, races[r].name,
                       measure);
        DrawFittedText(canvas, {columns.left, rowTop + 10 + w + n / 10, columns.right, rowTop + n - 10},
                       clock.text, measure);
    }
}

bool PaintOneRace(Canvas& canvas, const Rect& content, const CRaceInformation& raceInformation, int race) {
    const Rect area = InsetByTenth(content);
    const RaceEntry* entry = raceInformation.Race(race);
    if (!entry) {
        canvas.SetTextColour(kDefaultTextColour);
        PaintNameOverClock(canvas, area, Tr(kNoRace), "");
        return false;
    }
    const RaceClock clock = ComputeRaceClock(entry->time, raceInformation.ReceivedAt(), Now());
    canvas.SetTextColour(clock.colour);
    PaintNameOverClock(canvas, area, entry->name, clock.text);
    return true;
}
