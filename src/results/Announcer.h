#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "intake/TagList.h"

// One competitor seen at one detection point.
struct CAnnouncerPass {
    std::string detector;
    int pass = 0;
    // From the start; 0 when the line carries none.
    double distanceKm = 0;
    // The race time as sent ("00:40:12") and read; none for a blank time.
    std::string time;
    std::optional<std::int64_t> raceMs;
    // When the line arrived, on the clock's ticks.
    std::int64_t seenMs = 0;
    bool finish = false;
    // Ranks (digits only) and gaps as the line gives them at this point.
    std::string overallRank;
    std::string sexRank;
    std::string categoryRank;
    std::string toFirst;
    std::string toPrevious;
};

struct CAnnouncerCompetitor {
    std::string race;
    int bib = 0;
    std::string lastName;
    std::string firstName;
    std::string nation;
    std::string team;
    std::string sex;
    std::string category;
    // In the order they arrived; a pass sent again (the same detector, pass and distance) or a
    // corrected finish replaces its first sending.
    std::vector<CAnnouncerPass> passes;

    // The finish pass; none while the competitor is on the course.
    const CAnnouncerPass* Finish() const;
};

// Where a race ends, as its finishers show it: the greatest distance and the last pass at the
// finish detector. Unknown until the first finisher.
struct CRaceFinish {
    std::string detector;
    int pass = 0;
    double distanceKm = 0;
};

// A competitor on the course, with the predicted arrival.
struct CComingNext {
    const CAnnouncerCompetitor* who = nullptr;
    const CAnnouncerPass* last = nullptr;
    // When the competitor should cross the finish, on the clock's ticks; none without a basis for
    // a prediction (no finisher of the race yet, or no times).
    std::optional<std::int64_t> dueMs;
    // Past the prediction by more than kOverdueMinimumMs and a quarter of the time it had left:
    // shown as such, last, and no longer predicted.
    bool overdue = false;
};

// The race time at which a competitor with these passes should finish: their own pace between
// their last two points (the start counting as a point at 0 km and 0:00), over the distance left,
// when the lines carry distances; else their pace per lap at the finish detector over the laps
// left. None when neither tells.
std::optional<std::int64_t> PredictFinishRaceMs(const std::vector<CAnnouncerPass>& passes,
                                                const CRaceFinish& finish);

// The speaker's screen, computed from every result line of the stream (race filters do not
// apply: the speaker sees every detection point): the newest arrivals at the finish, the
// competitors coming next, and one bib's every pass. A pass with status 3 (a competitor's last
// pass: the race is over for them) or 1 (a corrected finish time) is an arrival; every other shown
// status is a pass at an intermediate point. Runs on the user-interface thread.
class CAnnouncer {
public:
    static constexpr std::int64_t kOverdueMinimumMs = 120000;
    // Arrivals kept for the screen; older ones stay in the bib box.
    static constexpr size_t kKeptArrivals = 200;
    // Competitors kept at most; past it a new one is not taken.
    static constexpr size_t kMaxCompetitors = 50000;

    // A received line; `tickMs` is when it arrived (MonotonicMs).
    void OnLine(std::string_view line, std::int64_t tickMs);
    void OnResult(const TagList& tags, int status, std::int64_t tickMs);

    // Newest first.
    std::vector<const CAnnouncerCompetitor*> NewestArrivals(size_t count) const;
    // The competitors seen on the course and not yet at the finish, in the order they should
    // arrive at `nowMs`: predicted ones by their predicted arrival, then those without a
    // prediction by how long ago they were seen, then the overdue.
    std::vector<CComingNext> ComingNext(std::int64_t nowMs, size_t count) const;
    // Every competitor with this bib (one per race that has it).
    std::vector<const CAnnouncerCompetitor*> FindBib(int bib) const;
    std::optional<CRaceFinish> FinishOf(const std::string& race) const;

    // Changes with every line taken, so readers know when to compute again.
    std::uint64_t Generation() const { return m_generation; }
    size_t OnCourse() const { return m_onCourse.size(); }

private:
    using Key = std::pair<std::string, int>;

    CAnnouncerCompetitor* Competitor(const TagList& tags);
    void Arrived(CAnnouncerCompetitor& who, const CAnnouncerPass& finish);
    CComingNext Predict(const CAnnouncerCompetitor& who, std::int64_t nowMs) const;

    std::map<Key, CAnnouncerCompetitor> m_competitors;
    std::set<const CAnnouncerCompetitor*> m_onCourse;
    std::deque<const CAnnouncerCompetitor*> m_arrivals;
    std::map<std::string, CRaceFinish> m_finishes;
    std::uint64_t m_generation = 0;
};
