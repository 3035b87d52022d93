// The generated race meeting: the lines the timing software would send, each with its due time.
#include "feed/FeedGenerator.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <iterator>
#include <map>
#include <random>
#include <tuple>
#include <utility>

#include "base/Chrono.h"
#include "feed/FeedNames.h"

namespace {

constexpr double kLapKm = 2.5;
constexpr double kSplitKm = 0.5; // from the finish line to the split detector
constexpr std::int64_t kRaceListEveryMs = 5000;
constexpr std::int64_t kPodiumAfterMs = 5000;    // after the race's last finisher
constexpr std::int64_t kPodLinesAfterMs = 15000; // after the race's last finisher
constexpr int kPodiumPlaces = 3;                 // per sex
// The time of day at which the feed starts, for the second field of "RES:1" lines.
constexpr std::int64_t kFeedStartOfDayMs = (9 * 3600 + 30 * 60) * 1000LL;

// gunMs counts from the start of the feed, and the bibs run on from firstBib without gaps.
// MakeCompetitor needs at least two laps: with one, its range for a drop-out's last point would be
// empty.
struct RaceDefinition {
    const char* name;
    int laps;
    std::int64_t gunMs;
    int competitors;
    int firstBib;
};

// Competitor::race is an index into this table. The bib ranges, 1 to 250 and 501 to 650, must stay
// apart, since RankDetections settles equal times by bib across both races.
constexpr RaceDefinition kRaces[] = {
    {"10KM", 4, 30000, 250, 1},
    {"5KM", 2, 90000, 150, 501},
};

struct Category {
    int fromAge;
    const char* code;
    const char* name;
};

// Ascending by fromAge, which CategoryForAge relies on.
constexpr Category kCategories[] = {
    {18, "JU", "Junior"},   {20, "ES", "Espoir"},   {23, "SE", "Senior"},   {35, "M0", "Master 0"},
    {40, "M1", "Master 1"}, {45, "M2", "Master 2"}, {50, "M3", "Master 3"}, {55, "M4", "Master 4"},
    {60, "M5", "Master 5"}, {65, "M6", "Master 6"},
};

// One entrant with the whole race already run. pointMs is indexed by point number and counts from
// the start of the feed, gun time included. Detections point at these objects, so they must not
// move once detections exist.
struct Competitor {
    int race = 0;
    int bib = 0;
    std::string lastName;
    std::string firstName;
    std::string nation;
    std::string team;
    std::string city;
    std::string licence;
    char sex = 'M';
    std::string categoryShort;
    std::string categoryLong;
    std::vector<std::int64_t> pointMs; // detection times, fewer than all points when they drop out
};

// Small deterministic draws: the standard distributions differ between library versions.
class CDraw {
public:
    explicit CDraw(std::uint32_t seed) : m_engine(seed) {}
    // Both ends are included, and high must not be below low. The engine's output is fixed by the
    // C++ standard, so a plain remainder gives the same draw with any library.
    int Between(int low, int high) { return low + static_cast<int>(m_engine() % (high - low + 1)); }
    bool Chance(int percent) { return Between(1, 100) <= percent; }
    // Roughly normal, mean 0, spread about 1.
    double Bell() {
        // Six draws from 0 to 1 have a mean sum of 3 and a spread of about 0.71, so subtracting 3
        // and multiplying by 1.41 brings the spread to about 1. The result cannot leave the range
        // -4.23 to 4.23.
        double sum = 0;
        for (int i = 0; i < 6; ++i) {
            sum += static_cast<double>(m_engine()) / 4294967295.0;
        }
        return (sum - 3.0) * 1.41;
    }
    // The items must not be empty. The reference returned points into the caller's data.
    template <typename T> const T& Pick(std::span<const T> items) {
        return items[static_cast<std::size_t>(Between(0, static_cast<int>(items.size()) - 1))];
    }

private:
    std::mt19937 m_engine;
};

// Draws a nation with a chance in proportion to its weight. With weights 5, 3 and 2, a ticket of 6
// drops to 1 after the first nation and to -2 after the second, which is taken.
const FeedNation& PickNation(CDraw& draw) {
    int total = 0;
    for (const auto& nation : FeedNations()) {
        total += nation.weight;
    }
    int ticket = draw.Between(1, total);
    for (const auto& nation : FeedNations()) {
        ticket -= nation.weight;
        if (ticket <= 0) {
            return nation;
        }
    }
    // Not reached while the weights are positive, since the ticket is at most their total.
    return FeedNations().front();
}

// The last entry whose fromAge has been reached wins: 37 passes 18, 20, 23 and 35 and gives "M0".
// An age below 18 falls back to the first entry.
const Category& CategoryForAge(int age) {
    const Category* found = &kCategories[0];
    for (const auto& category : kCategories) {
        if (age >= category.fromAge) {
            found = &category;
        }
    }
    return *found;
}

// Distance from the start at point `index`: points alternate split, finish line, split, ...
double PointKm(int index) {
    // The integer division counts the laps already completed. Points 0, 1, 2 and 3 lie at 0.5,
    // 2.5, 3.0 and 5.0 km.
    return (index / 2) * kLapKm + (index % 2 == 0 ? kSplitKm : kLapKm);
}

// A split and a finish-line passage per lap, so the 10KM has points 0 to 7 and the last one is
// odd.
int PointCount(const RaceDefinition& race) {
    return race.laps * 2;
}

// Draws a person, then runs the race for them. Everything comes from the one shared stream, so
// adding, removing or moving a draw changes the rest of this competitor and those made after, even
// with the same seed.
Competitor MakeCompetitor(CDraw& draw, int raceIndex, int bib) {
    const RaceDefinition& race = kRaces[raceIndex];
    const FeedNation& nation = PickNation(draw);
    Competitor c;
    c.race = raceIndex;
    c.bib = bib;
    c.sex = draw.Chance(58) ? 'M' : 'F';
    c.firstName = draw.Pick(c.sex == 'M' ? nation.men : nation.women);
    c.lastName = draw.Pick(nation.lastNames);
    c.nation = nation.code;
    c.team = draw.Pick(nation.teams);
    c.city = draw.Pick(nation.cities);
    c.licence = std::to_string(draw.Between(100000, 999999));
    const int age = draw.Between(18, 72);
    const Category& category = CategoryForAge(age);
    // The sex is part of the code, as in "SEF", so ranking by categoryShort keeps men and women
    // apart.
    c.categoryShort = std::string(category.code) + c.sex;
    c.categoryLong = std::string(category.name) + (c.sex == 'M' ? " Homme" : " Femme");

    // Seconds per km: faster men, slower with age past 40, never faster than the elite.
    double pace = (c.sex == 'M' ? 285.0 : 315.0) + 45.0 * draw.Bell() + std::max(0, age - 40) * 2.5;
    // In seconds per km: the floor is 2:52 for men and 3:10 for women, the ceiling 8:00 for both.
    pace = std::clamp(pace, c.sex == 'M' ? 172.0 : 190.0, 480.0);
    const int points = PointCount(race);
    // About 3 in 100 drop out. Their last point is at least 1, so they complete a lap, and at most
    // the one before the finish, so they are never counted as finishers.
    const int lastPoint = draw.Chance(3) ? draw.Between(1, points - 2) : points - 1;
    // Everyone starts at the gun; there is no separate start time per competitor.
    double atMs = static_cast<double>(race.gunMs);
    for (int i = 0; i <= lastPoint; ++i) {
        // Segments alternate between 0.5 km to the split and 2.0 km on to the finish line.
        const double segmentKm = PointKm(i) - (i == 0 ? 0.0 : PointKm(i - 1));
        // Each completed lap adds one percent to the pace.
        const double fatigue = 1.0 + 0.01 * (i / 2);
        // At 300 s per km, the first 0.5 km of the 10KM takes 150 s before variation, so the split
        // falls at 180000 ms. Bell's limits keep the variation under 9 percent, so times always
        // grow from point to point.
        atMs += segmentKm * pace * 1000.0 * fatigue * (1.0 + 0.02 * draw.Bell());
        // Cut to whole milliseconds for storing only; the running sum keeps its fraction.
        c.pointMs.push_back(static_cast<std::int64_t>(atMs));
    }
    return c;
}

// Negative input gives zero, which RaceList needs before a gun. Fractions of a second are dropped.
std::string FormatDuration(std::int64_t ms) {
    return CChrono(std::max<std::int64_t>(0, ms) / 1000, 0).FormatClock();
}

std::string FormatTimeOfDay(std::int64_t feedMs) {
    // 61234 ms into the feed is one minute and 1.23 s past 9:30; the third decimal is cut, not
    // rounded.
    const std::int64_t ms = kFeedStartOfDayMs + feedMs;
    char text[32];
    std::snprintf(text, sizeof(text), "%s.%02lld", FormatDuration(ms).c_str(),
                  static_cast<long long>(ms % 1000 / 10));
    return text;
}

// Always with a point: printf would follow the process's locale, which the program's Qt layer sets
// to the user's (a French one writes "2,5"), and the demo race runs inside the program.
std::string FixedPoint(double value, int decimals) {
    char text[32];
    // to_chars writes no terminating zero, so the string is built up to the returned end.
    const std::to_chars_result written =
        std::to_chars(std::begin(text), std::end(text), value, std::chars_format::fixed, decimals);
    return std::string(text, written.ptr);
}

std::string FormatKm(double km) {
    return FixedPoint(km, 1);
}

// One detection as the timing software ranks it.
struct Detection {
    // Points into the field vector of GenerateLiveRace, which has to outlive the detection.
    const Competitor* who = nullptr;
    int point = 0;
    std::int64_t atMs = 0;   // when it happened, from the start of the feed
    std::int64_t raceMs = 0; // the competitor's time
    int rankOverall = 0;
    int rankSex = 0;
    int rankCategory = 0;
    std::int64_t toFirstMs = 0;
    std::int64_t toPreviousMs = 0;
    int status = kFeedStatusDetection;
};

// The separator depends on the line so far being non-empty, so the first field must not be empty,
// or its place is lost. Later empty fields keep theirs. Nothing is escaped: a backslash inside a
// field would shift the ones after it.
std::string Backslashed(std::initializer_list<std::string> fields) {
    std::string line;
    for (const auto& field : fields) {
        if (!line.empty()) {
            line += '\\';
        }
        line += field;
    }
    return line;
}

std::string SplitLine(const Detection& d) {
    const Competitor& c = *d.who;
    // The ranks go out as overall, category, sex, the same order as in ResultPayload. The lap
    // counts from 1, so point 2 is lap 2 at 3.0 km.
    return Backslashed({"kq06", std::to_string(d.point / 2 + 1), FormatKm(PointKm(d.point)), c.nation,
                        kRaces[c.race].name, std::to_string(d.rankOverall), std::to_string(d.rankCategory),
                        std::to_string(d.rankSex), std::to_string(c.bib), c.lastName, c.firstName,
                        std::string(1, c.sex), c.categoryShort, c.categoryLong, c.team,
                        FormatDuration(d.raceMs), kFeedSplitDetector, std::to_string(d.status)});
}

std::string Gap(const Detection& d, std::int64_t gapMs) {
    // The leader's gap is an empty field rather than a zero time, and the fields after it keep
    // their positions.
    return d.rankOverall == 1 ? std::string() : FormatDuration(gapMs);
}

std::string AverageSpeed(const Detection& d) {
    // Averaged from the gun to this point, not over the last lap: 10 km in 2400000 ms gives 15.00
    // km/h. A zero time gives 0.00 instead of a division by zero.
    const double hours = static_cast<double>(d.raceMs) / 3600000.0;
    return "AVG:[" + FixedPoint(hours > 0 ? PointKm(d.point) / hours : 0.0, 2) + " km/h]";
}

// The "RES:1" payload: a serial number and the time of day in the two fields the display skips,
// then the detection, the gaps, two user fields (licence, town), no organisation, the speed.
std::string ResultPayload(const Detection& d, int serial) {
    const Competitor& c = *d.who;
    return Backslashed({std::to_string(serial),
                        FormatTimeOfDay(d.atMs),
                        std::to_string(d.point / 2 + 1),
                        FormatKm(PointKm(d.point)),
                        c.nation,
                        kRaces[c.race].name,
                        std::to_string(d.rankOverall),
                        std::to_string(d.rankCategory),
                        std::to_string(d.rankSex),
                        std::to_string(c.bib),
                        c.lastName,
                        c.firstName,
                        std::string(1, c.sex),
                        c.categoryShort,
                        c.categoryLong,
                        c.team,
                        FormatDuration(d.raceMs),
                        kFeedFinishDetector,
                        std::to_string(d.status),
                        Gap(d, d.toFirstMs),
                        Gap(d, d.toPreviousMs),
                        "#U2",
                        c.licence,
                        c.city,
                        "",
                        AverageSpeed(d)});
}

// Ranks every detection among those at the same point of the same race, in time order.
void RankDetections(std::vector<Detection>& detections) {
    // The bib makes the order of equal times definite, which std::sort alone does not, so the same
    // seed keeps giving the same ranks. Sorting has to come before any pointer into the vector is
    // taken.
    std::sort(detections.begin(), detections.end(), [](const Detection& a, const Detection& b) {
        return std::tie(a.atMs, a.who->bib) < std::tie(b.atMs, b.who->bib);
    });
    // Those already ranked at each race and point, earliest first. The entries point into
    // `detections`, which must not grow or be reordered meanwhile.
    std::map<std::pair<int, int>, std::vector<const Detection*>> arrivals;
    std::map<std::tuple<int, int, char>, int> bySex;
    std::map<std::tuple<int, int, std::string>, int> byCategory;
    for (auto& d : detections) {
        const int race = d.who->race;
        auto& before = arrivals[{race, d.point}];
        d.rankOverall = static_cast<int>(before.size()) + 1;
        // A missing counter starts at 0, so the first arrival gets rank 1.
        d.rankSex = ++bySex[{race, d.point, d.who->sex}];
        d.rankCategory = ++byCategory[{race, d.point, d.who->categoryShort}];
        // Both times are cut to seconds before subtracting, so the gap agrees with the displayed
        // times: 602100 against 600900 gives 2 s, though the real difference is 1.2 s.
        if (!before.empty()) {
            // Gaps in whole seconds, as the times are shown.
            d.toFirstMs = d.raceMs / 1000 * 1000 - before.front()->raceMs / 1000 * 1000;
            d.toPreviousMs = d.raceMs / 1000 * 1000 - before.back()->raceMs / 1000 * 1000;
        }
        // Added last, so that front and back above are earlier arrivals and not this one.
        before.push_back(&d);
    }
}

// Turns ranked detections into feed lines, with serial numbers running over both races. Lines are
// appended with their due times but not in due order, so the caller has to sort afterwards. Its
// random stream is separate from the competitors', so changing the draws here leaves the field as
// it was.
class CRaceWriter {
public:
    CRaceWriter(std::uint32_t seed, std::vector<FeedLine>& out) : m_draw(seed ^ 0x5EEDu), m_out(out) {}

    // Expects detections in time order, since serial numbers are given out as it is called. Even
    // points become "kq06" lines without a serial, odd points "RES:1" lines.
    void Write(const Detection& d) {
        const bool finishLine = d.point % 2 == 1;
        if (!finishLine) {
            Emit(d.atMs, SplitLine(d));
        } else if (m_draw.Chance(3)) {
            // A late read: the time shown first is too slow and is put right a moment later.
            Detection late = d;
            // The error is in whole seconds and is added to the gaps too, so time and gaps still
            // agree. The ranks stay those of the true time.
            late.raceMs += m_draw.Between(1, 3) * 1000;
            late.toFirstMs += late.raceMs - d.raceMs;
            late.toPreviousMs += late.raceMs - d.raceMs;
            Emit(d.atMs, "RES:1 " + ResultPayload(late, ++m_serial));
            Detection corrected = d;
            corrected.status = kFeedStatusCorrection;
            // Sent 0.8 to 2.5 s after the detection under a serial of its own. The status is
            // replaced in the copy alone, so a last lap still counts as a finish in
            // GenerateLiveRace.
            Emit(d.atMs + m_draw.Between(800, 2500), "RES:1 " + ResultPayload(corrected, ++m_serial));
        } else {
            Emit(d.atMs, "RES:1 " + ResultPayload(d, ++m_serial));
        }
        if (m_draw.Chance(3)) {
            // The repeat is the same text, serial included. Emit takes its text by value, so the
            // copy is complete before the vector can reallocate.
            Emit(d.atMs + m_draw.Between(200, 900), m_out.back().text);
        }
    }

    // The first three men and women of a race once its last competitor is in.
    void Podium(std::int64_t endMs, const std::vector<const Detection*>& finishers) {
        // Finishers come in order of arrival, so the first three of a sex are its podium. Men are
        // placed before women, and a sex with fewer finishers just gives fewer places.
        std::vector<const Detection*> places;
        for (const char sex : {'M', 'F'}) {
            int taken = 0;
            for (const Detection* d : finishers) {
                if (d->who->sex == sex && taken < kPodiumPlaces) {
                    places.push_back(d);
                    ++taken;
                }
            }
        }
        std::string list = "[PODIUM]";
        for (std::size_t i = 0; i < places.size(); ++i) {
            // The entries are separated by the single byte A7, the section sign in Windows-1252.
            // Payloads are built anew here and for the "POD:" lines, so the same result gets a
            // different serial in each.
            list += (i == 0 ? "" : "\xA7") + ResultPayload(*places[i], ++m_serial);
        }
        Emit(endMs + kPodiumAfterMs, list);
        for (std::size_t i = 0; i < places.size(); ++i) {
            // With three of each sex, indexes 0 to 2 are the men and 3 to 5 the women, sent half a
            // second apart.
            Emit(endMs + kPodLinesAfterMs + static_cast<std::int64_t>(i) * 500,
                 "POD:" + std::to_string(i) + " " + ResultPayload(*places[i], ++m_serial));
        }
    }

private:
    void Emit(std::int64_t atMs, std::string text) { m_out.push_back({atMs, std::move(text)}); }

    CDraw m_draw;
    std::vector<FeedLine>& m_out;
    int m_serial = 0;
};

std::string RaceList(std::int64_t atMs) {
    std::string list = "NFO:8 ";
    bool first = true;
    for (const auto& race : kRaces) {
        // At 45000 ms the 10KM shows 15 s and the 5KM, whose gun is still to come, shows zero. The
        // clocks run on after a race has ended.
        list += (first ? "" : "\\") + std::string(race.name) + "\\" + FormatDuration(atMs - race.gunMs);
        first = false;
    }
    return list;
}

} // namespace

// Builds the whole field first, then ranks all detections, then writes the lines and sorts them.
// The order matters: ranks need both complete and time-sorted detections, and detections hold
// addresses of competitors.
std::vector<FeedLine> GenerateLiveRace(std::uint32_t seed) {
    CDraw draw(seed);
    std::vector<Competitor> field;
    for (int r = 0; r < static_cast<int>(std::size(kRaces)); ++r) {
        for (int i = 0; i < kRaces[r].competitors; ++i) {
            field.push_back(MakeCompetitor(draw, r, kRaces[r].firstBib + i));
        }
    }
    std::vector<Detection> detections;
    for (const auto& c : field) {
        for (int p = 0; p < static_cast<int>(c.pointMs.size()); ++p) {
            const std::int64_t raceMs = c.pointMs[static_cast<std::size_t>(p)] - kRaces[c.race].gunMs;
            // True for those who reach the final point; a drop-out's last detection remains an
            // ordinary one.
            const bool last = p == PointCount(kRaces[c.race]) - 1;
            // The five zeros are the three ranks and two gaps that RankDetections fills in.
            detections.push_back({&c, p, c.pointMs[static_cast<std::size_t>(p)], raceMs, 0, 0, 0, 0, 0,
                                  last ? kFeedStatusFinished : kFeedStatusDetection});
        }
    }
    // From here on `detections` must stay as it is, because `finishers` points into it.
    RankDetections(detections);

    std::vector<FeedLine> lines;
    // Added first at time 0, so the stable sort below keeps it in front of the first race list.
    // StartNearFirstResult counts on finding it there.
    lines.push_back({0, "NFO:30 Generated race meeting, seed " + std::to_string(seed)});
    CRaceWriter writer(seed, lines);
    std::vector<std::vector<const Detection*>> finishers(std::size(kRaces));
    std::vector<std::int64_t> endMs(std::size(kRaces), 0);
    for (const auto& d : detections) {
        writer.Write(d);
        if (d.status == kFeedStatusFinished) {
            finishers[static_cast<std::size_t>(d.who->race)].push_back(&d);
        }
        // Detections come in time order, so the last one written for a race leaves its latest time
        // here, whatever its status.
        endMs[static_cast<std::size_t>(d.who->race)] = d.atMs;
    }
    for (std::size_t r = 0; r < std::size(kRaces); ++r) {
        writer.Podium(endMs[r], finishers[r]);
    }
    // Taken before the race lists are added, so they run until the last podium line or other late
    // line. The opening line ensures there is a maximum.
    const std::int64_t lastMs =
        std::max_element(lines.begin(), lines.end(), [](const FeedLine& a, const FeedLine& b) {
            return a.atMs < b.atMs;
        })->atMs;
    for (std::int64_t at = 0; at <= lastMs; at += kRaceListEveryMs) {
        lines.push_back({at, RaceList(at)});
    }
    // Stable, so lines due at the same millisecond stay in the order they were added.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const FeedLine& a, const FeedLine& b) { return a.atMs < b.atMs; });
    return lines;
}

// Expects lines sorted by due time. If there is no split or finish-line result, they come back
// unchanged.
std::vector<FeedLine> StartNearFirstResult(std::vector<FeedLine> lines, std::int64_t leadMs) {
    const auto firstResult = std::find_if(lines.begin(), lines.end(), [](const FeedLine& line) {
        return line.text.starts_with("kq06") || line.text.starts_with("RES:1");
    });
    if (lines.empty() || firstResult == lines.end()) {
        return lines;
    }
    // A first result at 120000 with a lead of 3000 cuts at 117000, so that result becomes due at
    // 3000. A lead longer than the wait cuts at 0 and drops nothing.
    const std::int64_t cutMs = std::max<std::int64_t>(firstResult->atMs - leadMs, 0);
    std::vector<FeedLine> started{{0, lines.front().text}};
    // Starts at the second line, as the opening line is already in. Race lists due before the cut
    // are dropped.
    for (auto line = std::next(lines.begin()); line != lines.end(); ++line) {
        if (line->atMs >= cutMs) {
            started.push_back({line->atMs - cutMs, std::move(line->text)});
        }
    }
    return started;
}

CFeedSchedule::CFeedSchedule(std::vector<FeedLine> lines) : m_lines(std::move(lines)) {}

// Stops at the first line not yet due, so the lines must be sorted. A caller that comes late gets
// the whole backlog at once.
std::vector<std::string> CFeedSchedule::TakeDue(std::int64_t elapsedMs) {
    std::vector<std::string> due;
    while (m_next < m_lines.size() && m_lines[m_next].atMs <= elapsedMs) {
        // Copied rather than moved, so that Restart can hand the same lines out again.
        due.push_back(m_lines[m_next++].text);
    }
    return due;
}

std::int64_t CFeedSchedule::NextDueMs() const {
    return Finished() ? -1 : m_lines[m_next].atMs;
}

bool CFeedSchedule::Finished() const {
    return m_next >= m_lines.size();
}

// Rewinds the position only; the caller must count elapsedMs from zero again.
void CFeedSchedule::Restart() {
    m_next = 0;
}

std::vector<FeedLine> PaceLines(const std::vector<std::string>& lines, double linesPerSecond) {
    std::vector<FeedLine> paced;
    paced.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Computed from the index, so rounding does not add up: 3 lines per second fall due at 0,
        // 333, 666 and 1000. A negative rate acts like 0.
        const double atMs = linesPerSecond > 0 ? static_cast<double>(i) * 1000.0 / linesPerSecond : 0.0;
        paced.push_back({static_cast<std::int64_t>(atMs), lines[i]});
    }
    return paced;
}
