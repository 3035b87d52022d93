// The race list of the last race information line, and each race's clock run on since it came.
#include "results/RaceInfo.h"

#include "base/Tokens.h"

void CRaceInformation::Set(std::string_view text, const CChrono& received) {
    m_text = text;
    m_received = received;
    m_races.clear();
    const std::vector<std::string> fields = SplitTokens(text, "\\");
    // With three fields the test at i = 2 is 3 < 3, so the odd one is left out.
    for (size_t i = 0; i + 1 < fields.size(); i += 2) {
        m_races.push_back(RaceEntry{fields[i], fields[i + 1]});
    }
}

const RaceEntry* CRaceInformation::Race(int k) const {
    if (k < 0 || k >= RaceCount()) {
        return nullptr;
    }
    return &m_races[static_cast<size_t>(k)];
}

std::optional<CChrono> RunningClock(std::string_view time, const CChrono& receivedAt, const CChrono& now) {
    CChrono atSending;
    if (!atSending.ParseTime(time) || !atSending.IsSet()) {
        return std::nullopt;
    }
    // A time of 0:10:00 received at 14:00:00 reads 0:10:05 at 14:00:05.
    return atSending.Sum(now.Difference(receivedAt));
}
