#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "config/Settings.h"
#include "intake/DetectionFilters.h"

// The filters that decide, before a result is decoded, whether a detection is shown at all: one
// for every race, up to nine for named races, and the BDiscardUnfilteredRaces switch that discards
// races without a filter of their own. Filled once at start-up.
// Threads: the user-interface thread alone.
class CRaceFilters {
public:
    static constexpr size_t kMaxRaceFilters = 9;

    // Loading, from the filter texts the start-up reads. Race filters past the ninth are ignored.
    void SetAllRacesFilter(const std::string& text);
    void AddRaceFilter(const std::string& text);
    void SetDiscardUnfilteredRaces(bool discard) { m_discardUnfiltered = discard; }
    bool DiscardsUnfilteredRaces() const { return m_discardUnfiltered; }
    // The start-up hooks that load these filters: pass to CProgramSettings::RunSettingsStartup.
    FilterSettingsHooks LoadingHooks();

    // The decision for one detection, logged at level 100. race is trimmed here.
    bool Accepts(std::string_view race, std::string_view detector, int pass) const;

    // The presentation filters dialog replaces this one in place.
    CDetectionFilters& AllRacesFilter() { return m_allRaces; }
    const CDetectionFilters& AllRacesFilter() const { return m_allRaces; }
    const std::vector<CDetectionFilters>& RaceFilterList() const { return m_raceFilters; }

private:
    CDetectionFilters m_allRaces;
    std::vector<CDetectionFilters> m_raceFilters;
    bool m_discardUnfiltered = false;
};
