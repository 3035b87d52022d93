#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Chrono.h"

// One race of the race list: its name and its running time when the list was sent, as the
// timing software wrote it (unreadable or zero for a race not yet started).
struct RaceEntry {
    std::string name;
    std::string time;
};

// The race list of the last "NFO:8" line and the moment it arrived. Its fields are separated by
// backslashes and taken in pairs; a trailing odd field is no race.
class CRaceInformation {
public:
    void Set(std::string_view text, const CChrono& received);

    const std::string& Text() const { return m_text; }
    const CChrono& ReceivedAt() const { return m_received; }
    int RaceCount() const { return static_cast<int>(m_races.size()); }
    // Race k counting from 0; nullptr when the list holds no such race.
    const RaceEntry* Race(int k) const;
    const std::vector<RaceEntry>& Races() const { return m_races; }

private:
    std::string m_text;
    CChrono m_received;
    std::vector<RaceEntry> m_races;
};

// The clock of a race at `now`: its time as the list gave it, run on from the moment the list
// came. None for a race not yet started: its time is unreadable or zero.
std::optional<CChrono> RunningClock(std::string_view time, const CChrono& receivedAt, const CChrono& now);
