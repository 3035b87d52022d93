// The filters that decide, before a result is decoded, whether a detection is shown at all.
#include "intake/RaceFilters.h"

#include <string>

#include "base/Tokens.h"
#include "config/Log.h"

namespace {

// Puts a detection to the filter for all races, then to every race filter with a matching name,
// and logs each refusal. One refusal discards it; a race without its own filter passes unless the
// discard switch is set.
constexpr int kFilterLogLevel = 100;

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Race names match with the letters a to z compared without regard to case; other bytes
// (accented letters included) must be equal.
bool SameRace(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) {
            return false;
        }
    }
    return true;
}

// The precision of "%.*s" must be an int, and it bounds the output because a view need not end in
// a zero byte.
int LogLength(std::string_view text) {
    return static_cast<int>(text.size());
}

} // namespace

void CRaceFilters::SetAllRacesFilter(const std::string& text) {
    m_allRaces.FromString(text);
}

void CRaceFilters::AddRaceFilter(const std::string& text) {
    if (m_raceFilters.size() < kMaxRaceFilters) {
        m_raceFilters.emplace_back().FromString(text);
    }
}

bool CRaceFilters::Accepts(std::string_view race, std::string_view detector, int pass) const {
    race = Trim(race);
    WriteLog(kFilterLogLevel, "Filter: Got detection for race [%.*s], source [%.*s], pass %d",
             LogLength(race), race.data(), LogLength(detector), detector.data(), pass);
    if (!m_allRaces.IsEmpty() && !m_allRaces.IsDisplayed(detector, pass)) {
        WriteLog(kFilterLogLevel, "Discarded by global filter");
        return false;
    }
    bool matched = false;
    // The loop goes on after an acceptance, so when two filters name the same race both must
    // accept.
    for (const CDetectionFilters& filter : m_raceFilters) {
        if (!SameRace(filter.RaceName(), race)) {
            continue;
        }
        if (!filter.IsDisplayed(detector, pass)) {
            WriteLog(kFilterLogLevel, "Filter: Discarded by race filter");
            return false;
        }
        WriteLog(kFilterLogLevel, "Filter: Accepted by race filter");
        matched = true;
    }
    // With no race filters loaded, the switch has no effect.
    if (!m_raceFilters.empty() && !matched && m_discardUnfiltered) {
        WriteLog(kFilterLogLevel, "Filter: Discarded by BDiscardUnfilteredRaces");
        return false;
    }
    return true;
}

// The hooks capture this object, so it must stay at its address for as long as they may be called.
FilterSettingsHooks CRaceFilters::LoadingHooks() {
    return {
        [this](bool discard) { SetDiscardUnfilteredRaces(discard); },
        [this](const std::string& text) { SetAllRacesFilter(text); },
        [this](const std::string& text) { AddRaceFilter(text); },
    };
}
