// The speaker's screen: each competitor's passes, who arrived and who comes next, and when.
#include "results/Announcer.h"

#include <algorithm>
#include <charconv>

#include "base/Chrono.h"
#include "base/Tokens.h"
#include "intake/LineKinds.h"
#include "intake/ResultParser.h"
#include "results/ResultStatus.h"

namespace {

// An empty, unreadable or negative time gives none, which keeps the pass out of every pace
// calculation. A time read as 2412 seconds and 500 milliseconds gives 2412500.
std::optional<std::int64_t> RaceMs(std::string_view time) {
    CChrono chrono;
    if (time.empty() || !chrono.ParseTime(time) || chrono.Seconds() < 0) {
        return std::nullopt;
    }
    return chrono.Seconds() * 1000 + chrono.Milliseconds();
}

// Reading stops at the first character that is not part of the number, so "12A" gives 12. Empty
// text, text that starts with a letter or a space, and a number too big for int all give 0.
int IntegerOf(std::string_view text) {
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Reads like IntegerOf, 0 standing for no distance. std::from_chars also accepts "inf" and "nan",
// so the result is not sure to be finite.
double DistanceOf(std::string_view text) {
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

bool IsFinish(int status) {
    return status == STATUS_FINISHED || status == STATUS_TIME_CORRECTION;
}

// The pass before `last` that the pace is measured from: the latest earlier one with a time and
// less of the course behind it (by `progress`), or the start.
template <typename Progress>
std::pair<double, std::int64_t> PreviousPoint(const std::vector<const CAnnouncerPass*>& timed,
                                              const CAnnouncerPass& last, Progress progress) {
    std::pair<double, std::int64_t> point{0.0, 0};
    for (const CAnnouncerPass* pass : timed) {
        // The strict comparison leaves out `last` and passes level with it, so the caller never
        // divides by zero progress. With >= the later of two level passes wins.
        if (progress(*pass) < progress(last) && progress(*pass) >= point.first) {
            point = {progress(*pass), *pass->raceMs};
        }
    }
    return point;
}

template <typename Progress>
std::optional<std::int64_t> Extrapolate(const std::vector<const CAnnouncerPass*>& timed, double finish,
                                        Progress progress) {
    // Every pass in the list must have a race time, which PredictFinishRaceMs sees to. Example: 10
    // km at 2400000 ms, 20 km at 5000000 ms and a finish at 25 km give a pace of 260000 ms per km,
    // so the result is 5000000 + 1300000 = 6300000.
    if (timed.empty()) {
        return std::nullopt;
    }
    const CAnnouncerPass& last =
        **std::max_element(timed.begin(), timed.end(),
                           [&](const auto* a, const auto* b) { return progress(*a) < progress(*b); });
    const double done = progress(last);
    // Without progress there is no pace to measure, and at or past the finish there is nothing
    // left to predict.
    if (done <= 0 || finish <= done) {
        return std::nullopt;
    }
    const auto [fromProgress, fromMs] = PreviousPoint(timed, last, progress);
    const double pace = static_cast<double>(*last.raceMs - fromMs) / (done - fromProgress);
    // Times that stand still or run backwards between the two points give no usable pace.
    if (pace <= 0) {
        return std::nullopt;
    }
    // Both factors are positive here, so adding 0.5 before the cast rounds to the nearest
    // millisecond.
    return *last.raceMs + static_cast<std::int64_t>(pace * (finish - done) + 0.5);
}

} // namespace

// The pointer leads into `passes` and holds only until that vector changes.
const CAnnouncerPass* CAnnouncerCompetitor::Finish() const {
    const auto found =
        std::find_if(passes.begin(), passes.end(), [](const auto& pass) { return pass.finish; });
    return found == passes.end() ? nullptr : &*found;
}

// Passes without a race time are skipped; one pass may serve in both lists. Distances are chosen
// as soon as the finish and one timed pass have them, and laps are then not tried, even if the
// distances give no result.
std::optional<std::int64_t> PredictFinishRaceMs(const std::vector<CAnnouncerPass>& passes,
                                                const CRaceFinish& finish) {
    std::vector<const CAnnouncerPass*> byDistance;
    std::vector<const CAnnouncerPass*> laps;
    for (const CAnnouncerPass& pass : passes) {
        if (!pass.raceMs) {
            continue;
        }
        if (pass.distanceKm > 0) {
            byDistance.push_back(&pass);
        }
        if (pass.detector == finish.detector && pass.pass > 0) {
            laps.push_back(&pass);
        }
    }
    if (finish.distanceKm > 0 && !byDistance.empty()) {
        return Extrapolate(byDistance, finish.distanceKm,
                           [](const CAnnouncerPass& pass) { return pass.distanceKm; });
    }
    // Lap numbers take the place of kilometres: lap 2 at 2400000 ms and lap 3 at 3600000 ms of a
    // four-lap race predict 4800000 ms.
    return Extrapolate(laps, finish.pass,
                       [](const CAnnouncerPass& pass) { return static_cast<double>(pass.pass); });
}

void CAnnouncer::OnLine(std::string_view line, std::int64_t tickMs) {
    const LineKind lineKind = ClassifyLine(line);
    if (lineKind != LineKind::Detection && lineKind != LineKind::Result) {
        return;
    }
    TagList tags;
    std::string kind;
    const int status = ParseResultLine(nullptr, line, &tags, kind);
    if (kind == "RES" && IsDisplayableStatus(status)) {
        OnResult(tags, status, tickMs);
    }
}

// Race and bib together are the key, so the same bib in two races is two competitors.
CAnnouncerCompetitor* CAnnouncer::Competitor(const TagList& tags) {
    Key key{std::string(FindTagView(tags, "RACE")), IntegerOf(FindTagView(tags, "NUMBER"))};
    auto found = m_competitors.find(key);
    if (found == m_competitors.end()) {
        // The limit stops new competitors only; those already known are still updated.
        if (m_competitors.size() >= kMaxCompetitors) {
            return nullptr;
        }
        // The course set and the arrivals hold pointers to these entries. That works because
        // std::map does not move its elements when others are added; erasing one would leave those
        // pointers dangling.
        found = m_competitors.emplace(key, CAnnouncerCompetitor{}).first;
        found->second.race = key.first;
        found->second.bib = key.second;
    }
    CAnnouncerCompetitor& who = found->second;
    // The newest line says best who the competitor is.
    who.lastName = FindTagView(tags, "LASTNAME");
    who.firstName = FindTagView(tags, "FIRSTNAME");
    who.nation = FindTagView(tags, "NATION");
    who.team = FindTagView(tags, "TEAM");
    who.sex = FindTagView(tags, "SEX");
    who.category = FindTagView(tags, "CAT");
    return &who;
}

void CAnnouncer::OnResult(const TagList& tags, int status, std::int64_t tickMs) {
    CAnnouncerCompetitor* who = Competitor(tags);
    if (!who) {
        return;
    }
    // Counted only once a competitor is found, so a line dropped at the limit does not make
    // readers compute again.
    ++m_generation;
    CAnnouncerPass pass;
    pass.detector = FindTagView(tags, "DETECTOR");
    pass.pass = IntegerOf(FindTagView(tags, "PASS"));
    pass.distanceKm = DistanceOf(FindTagView(tags, "DIST"));
    pass.time = FindTagView(tags, "TIME");
    pass.raceMs = RaceMs(pass.time);
    pass.seenMs = tickMs;
    pass.finish = IsFinish(status);
    pass.overallRank = FindTagView(tags, "SCLT-GAL");
    pass.sexRank = FindTagView(tags, "SCLT-SEX");
    pass.categoryRank = FindTagView(tags, "SCLT-CAT");
    // The gaps of a pass without them arrive as blanks.
    pass.toFirst = Trim(FindTagView(tags, "DT-FIRST"));
    pass.toPrevious = Trim(FindTagView(tags, "DT-PREVIOUS"));
    // Two finish passes match whatever their detector or distance, which lets a corrected finish
    // replace the first one.
    const auto same = std::find_if(who->passes.begin(), who->passes.end(), [&](const CAnnouncerPass& kept) {
        return (kept.finish && pass.finish) || (kept.detector == pass.detector && kept.pass == pass.pass &&
                                                kept.distanceKm == pass.distanceKm);
    });
    if (same != who->passes.end()) {
        // Sent again or corrected: the first arrival stays the moment it was seen.
        pass.seenMs = same->seenMs;
        // Once a finish, always a finish: the same pass sent again with an intermediate status
        // does not undo the arrival.
        pass.finish = pass.finish || same->finish;
        *same = pass;
    } else {
        who->passes.push_back(pass);
    }
    if (pass.finish) {
        Arrived(*who, pass);
    } else if (!who->Finish()) {
        // An intermediate pass that comes in after the finish is stored, but does not put the
        // competitor back on the course.
        m_onCourse.insert(who);
    }
}

void CAnnouncer::Arrived(CAnnouncerCompetitor& who, const CAnnouncerPass& finish) {
    m_onCourse.erase(&who);
    CRaceFinish& race = m_finishes[who.race];
    race.detector = finish.detector;
    // The greatest values are kept, so a finisher whose line has no distance does not wipe out a
    // known one.
    race.pass = std::max(race.pass, finish.pass);
    race.distanceKm = std::max(race.distanceKm, finish.distanceKm);
    // A finisher still in the list keeps their place when the finish is corrected.
    if (std::find(m_arrivals.begin(), m_arrivals.end(), &who) == m_arrivals.end()) {
        m_arrivals.push_back(&who);
        if (m_arrivals.size() > kKeptArrivals) {
            m_arrivals.pop_front();
        }
    }
}

std::vector<const CAnnouncerCompetitor*> CAnnouncer::NewestArrivals(size_t count) const {
    const size_t shown = std::min(count, m_arrivals.size());
    return {m_arrivals.rbegin(), m_arrivals.rbegin() + static_cast<std::ptrdiff_t>(shown)};
}

CComingNext CAnnouncer::Predict(const CAnnouncerCompetitor& who, std::int64_t nowMs) const {
    CComingNext next;
    next.who = &who;
    // The newest pass; of passes that came together, the one that came last.
    next.last = &who.passes.front();
    for (const CAnnouncerPass& pass : who.passes) {
        if (pass.seenMs >= next.last->seenMs) {
            next.last = &pass;
        }
    }
    const auto finish = m_finishes.find(who.race);
    // Without a basis the result has neither a due time nor the overdue mark, and ComingNext puts
    // it in the middle group.
    if (finish == m_finishes.end() || !next.last->raceMs) {
        return next;
    }
    const std::optional<std::int64_t> finishMs = PredictFinishRaceMs(who.passes, finish->second);
    if (!finishMs) {
        return next;
    }
    // Race time is turned into clock ticks by way of the time left. With a predicted finish at
    // 6300000, a last pass at 5000000 and seen at tick 9000000, 1300000 remain and the arrival is
    // due at 10300000. A quarter of that, 325000, exceeds the minimum, so the competitor is
    // overdue after tick 10625000.
    const std::int64_t remainingMs = *finishMs - *next.last->raceMs;
    const std::int64_t dueMs = next.last->seenMs + remainingMs;
    next.overdue = nowMs - dueMs > std::max(kOverdueMinimumMs, remainingMs / 4);
    if (!next.overdue) {
        next.dueMs = dueMs;
    }
    return next;
}

std::vector<CComingNext> CAnnouncer::ComingNext(std::int64_t nowMs, size_t count) const {
    std::vector<CComingNext> coming;
    coming.reserve(m_onCourse.size());
    for (const CAnnouncerCompetitor* who : m_onCourse) {
        coming.push_back(Predict(*who, nowMs));
    }
    // Predicted first by arrival, then the others by how long ago they were seen, the overdue last.
    const auto order = [](const CComingNext& a, const CComingNext& b) {
        const auto rank = [](const CComingNext& next) { return next.overdue ? 2 : next.dueMs ? 0 : 1; };
        if (rank(a) != rank(b)) {
            return rank(a) < rank(b);
        }
        if (a.dueMs && b.dueMs && *a.dueMs != *b.dueMs) {
            return *a.dueMs < *b.dueMs;
        }
        if (a.last->seenMs != b.last->seenMs) {
            return a.last->seenMs < b.last->seenMs;
        }
        // The bib settles ties, which would otherwise depend on the addresses that order the
        // course set.
        return a.who->bib < b.who->bib;
    };
    // Only the entries to be returned are sorted; the rest are cut off unsorted.
    const auto end = coming.begin() + static_cast<std::ptrdiff_t>(std::min(count, coming.size()));
    std::partial_sort(coming.begin(), end, coming.end(), order);
    coming.erase(end, coming.end());
    return coming;
}

// The map is ordered by race first, so a bib alone cannot be looked up and all competitors are
// gone through. The result is in order of race.
std::vector<const CAnnouncerCompetitor*> CAnnouncer::FindBib(int bib) const {
    std::vector<const CAnnouncerCompetitor*> found;
    for (const auto& [key, who] : m_competitors) {
        if (key.second == bib) {
            found.push_back(&who);
        }
    }
    return found;
}

std::optional<CRaceFinish> CAnnouncer::FinishOf(const std::string& race) const {
    const auto found = m_finishes.find(race);
    return found == m_finishes.end() ? std::nullopt : std::optional<CRaceFinish>(found->second);
}
