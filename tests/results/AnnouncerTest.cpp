// The speaker's screen from tables of passes: who arrived, who comes next and when, one bib's
// every pass.
#include "results/Announcer.h"

#include <gtest/gtest.h>

#include "results/ResultStatus.h"
#include "support/ResultRecords.h"

namespace {

// The status of a pass that is no arrival: a runner fed only with it stays in ComingNext.
constexpr int kSplit = 2;
constexpr std::int64_t kMinute = 60000;

// One line of the stream: who, where, the race time and when it arrived (minutes on the ticks).
struct Pass {
    // The distance and the race time are kept as the text a line would carry. The status is not
    // among the tags: Feed hands it to OnResult beside them.
    int bib;
    const char* detector;
    int pass;
    const char* distance;
    const char* time;
    int status;
    double seenMinutes;
};

// Builds the tags of one pass. The last name comes from the bib, the rest of the identity is the
// same for everyone, and the race can be changed to put one bib in two races.
TagList Tags(const Pass& pass, const char* race = "10KM") {
    const std::string bib = std::to_string(pass.bib);
    const std::string lap = std::to_string(pass.pass);
    const std::string name = "RUNNER" + bib;
    return Record({{"NUMBER", bib.c_str()},
                   {"LASTNAME", name.c_str()},
                   {"FIRSTNAME", "Lea"},
                   {"NATION", "FRA"},
                   {"TEAM", "ASC"},
                   {"RACE", race},
                   {"DETECTOR", pass.detector},
                   {"PASS", lap.c_str()},
                   {"DIST", pass.distance},
                   {"SCLT-GAL", "3"},
                   {"SEX", "F"},
                   {"CAT", "Senior"},
                   {"TIME", pass.time}});
}

// Takes parts of a minute, 41.5 giving 2490000, and cuts what is left below a millisecond. The
// expected ticks below are whole minutes, so no rounding enters the comparisons.
std::int64_t Tick(double minutes) {
    return static_cast<std::int64_t>(minutes * kMinute);
}

// Goes straight to OnResult, past the reading of text lines. The passes are handed over in the
// order written, which need not be the order of their ticks.
void Feed(CAnnouncer& announcer, std::initializer_list<Pass> passes) {
    for (const Pass& pass : passes) {
        announcer.OnResult(Tags(pass), pass.status, Tick(pass.seenMinutes));
    }
}

// Reduces the list to its bibs so that one comparison checks both who is in it and the order.
std::vector<int> Bibs(const std::vector<CComingNext>& coming) {
    std::vector<int> bibs;
    for (const CComingNext& next : coming) {
        bibs.push_back(next.who->bib);
    }
    return bibs;
}

TEST(AnnouncerTest, PredictsFromTheCompetitorsOwnPaceOverTheDistanceOrTheLapsLeft) {
    // The two ways a finish can be known: by a distance of 10 km, or, with distance 0, by the
    // fourth pass at detector 20.
    const CRaceFinish byDistance{"20", 1, 10.0};
    const CRaceFinish byLaps{"20", 4, 0};
    struct Case {
        const char* name;
        std::vector<CAnnouncerPass> passes;
        CRaceFinish finish;
        std::optional<std::int64_t> finishMs;
    };
    auto at = [](const char* detector, int pass, double km, std::int64_t minutes) {
        CAnnouncerPass made;
        made.detector = detector;
        made.pass = pass;
        made.distanceKm = km;
        made.raceMs = minutes * kMinute;
        return made;
    };
    // `at` always sets a race time, so 0 minutes would still be a time. Only the reset makes it
    // absent.
    CAnnouncerPass untimed = at("10", 1, 5.0, 0);
    untimed.raceMs.reset();
    // Worked numbers: 5 km in 25 minutes leaves 25 more, so 50. From 2.5 km at 10 to 5 km at 22 is
    // 4.8 minutes a km, so 22 + 24 = 46. Laps at 10 and 21 take 11 minutes each and two are left,
    // so 21 + 22 = 43. Passes at detector 10 must not count as laps, and where no pace or nothing
    // left to run can be found there is no prediction.
    const Case cases[] = {
        {"one split: the pace from the start", {at("10", 1, 5.0, 25)}, byDistance, 50 * kMinute},
        {"two splits: the pace between them",
         {at("10", 1, 2.5, 10), at("10", 2, 5.0, 22)},
         byDistance,
         46 * kMinute},
        {"laps at the finish detector", {at("20", 1, 0, 10), at("20", 2, 0, 21)}, byLaps, 43 * kMinute},
        {"laps ignore the other detector's passes",
         {at("10", 1, 0, 2), at("20", 1, 0, 10), at("10", 2, 0, 12), at("20", 2, 0, 21)},
         byLaps,
         43 * kMinute},
        {"no time", {untimed}, byDistance, std::nullopt},
        {"at or past the finish distance", {at("10", 1, 10.0, 40)}, byDistance, std::nullopt},
        {"neither distances nor laps", {at("10", 1, 0, 25)}, byDistance, std::nullopt},
        {"a time that goes back", {at("10", 1, 2.5, 12), at("10", 2, 5.0, 10)}, byDistance, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PredictFinishRaceMs(c.passes, c.finish), c.finishMs);
    }
}

TEST(AnnouncerTest, ComingNextIsInPredictedOrderAndAnArrivalLeavesIt) {
    CAnnouncer announcer;
    // Bib 6 is fed after bibs 7, 9 and 8 but has the earliest tick, so the first order checked
    // below can only come from the ticks, not from the order of feeding.
    Feed(announcer, {
                        {7, "10", 1, "5.0", "00:20:00", kSplit, 20},
                        // Bib 8 passed the split later but runs faster: it comes before bib 9.
                        {9, "10", 1, "5.0", "00:22:00", kSplit, 22},
                        {8, "10", 1, "5.0", "00:23:00", kSplit, 23},
                        {6, "10", 1, "2.5", "00:14:00", kSplit, 14},
                        // Two splits in one batch: the later one is the last seen.
                        {5, "10", 1, "2.5", "00:09:00", kSplit, 24},
                        {5, "10", 2, "5.0", "00:24:00", kSplit, 24},
                    });
    // No one has finished: the finish is not known, the order is by when each was seen.
    EXPECT_EQ(Bibs(announcer.ComingNext(Tick(24), 10)), (std::vector<int>{6, 7, 9, 8, 5}));
    // Without a known finish there is nothing to predict, so even the first entry has no due time.
    EXPECT_FALSE(announcer.ComingNext(Tick(24), 10).front().dueMs);

    // This first arrival makes the finish known for the whole race: everyone still on the course
    // gets a prediction from passes fed earlier, and the order changes from last seen to due time.
    Feed(announcer, {{7, "20", 1, "10.0", "00:40:00", STATUS_FINISHED, 40}});
    const std::vector<CComingNext> coming = announcer.ComingNext(Tick(40), 10);
    EXPECT_EQ(Bibs(coming), (std::vector<int>{9, 8, 5, 6})) << "9 at 0:44, 8 at 0:46, 5 at 0:54, 6 at 0:56";
    // A due time is the tick of the last pass plus the time still to run, not the race time. Bib 9
    // was seen at 22 and needs 22 more for its other 5 km. Bib 6 took 14 minutes for 2.5 km, so
    // 7.5 km more take 42.
    EXPECT_EQ(coming[0].dueMs, Tick(22 + 22));
    EXPECT_EQ(coming[1].dueMs, Tick(23 + 23));
    EXPECT_EQ(coming[2].dueMs, Tick(24 + 30)) << "6 min a km between its splits";
    EXPECT_EQ(coming[3].dueMs, Tick(14 + 42));
    EXPECT_EQ(announcer.OnCourse(), 4u);

    Feed(announcer, {{9, "20", 1, "10.0", "00:44:10", STATUS_FINISHED, 44.2},
                     {5, "20", 1, "10.0", "00:50:00", STATUS_FINISHED, 50}});
    EXPECT_EQ(Bibs(announcer.ComingNext(Tick(45), 10)), (std::vector<int>{8, 6}));
    // The limit cuts after sorting: the one kept is the next due.
    EXPECT_EQ(Bibs(announcer.ComingNext(Tick(45), 1)), (std::vector<int>{8}));

    // Far past the prediction (by more than 2 minutes and a quarter of the time it had left): marked, last.
    const std::vector<CComingNext> late = announcer.ComingNext(Tick(52), 10);
    // Bib 8 was due at 46 and is 6 minutes late at 52, more than 2 minutes and more than 5.75, a
    // quarter of its 23. Bib 6 is due at 56 and so moves ahead of it.
    EXPECT_EQ(Bibs(late), (std::vector<int>{6, 8}));
    EXPECT_FALSE(late[1].dueMs);
    EXPECT_TRUE(late[1].overdue);
}

TEST(AnnouncerTest, ArrivalsAreNewestFirstAndALineSentAgainOrCorrectedChangesNoOrder) {
    CAnnouncer announcer;
    // Bib 9 is sent again with the same time and bib 7 gets a corrected one, both after the two
    // arrivals. Neither may count as a new arrival, or bib 7 would come first.
    Feed(announcer, {
                        {7, "10", 1, "5.0", "00:20:00", kSplit, 20},
                        {7, "20", 1, "10.0", "00:40:00", STATUS_FINISHED, 40},
                        {9, "20", 1, "10.0", "00:41:00", STATUS_FINISHED, 41},
                        {9, "20", 1, "10.0", "00:41:00", STATUS_FINISHED, 41.1},
                        {7, "20", 1, "10.0", "00:39:58", STATUS_TIME_CORRECTION, 41.2},
                    });
    const std::vector<const CAnnouncerCompetitor*> arrivals = announcer.NewestArrivals(10);
    ASSERT_EQ(arrivals.size(), 2u);
    EXPECT_EQ(arrivals[0]->bib, 9);
    EXPECT_EQ(arrivals[1]->bib, 7);
    EXPECT_EQ(arrivals[0]->passes.size(), 1u) << "the line sent twice counts once";
    ASSERT_EQ(arrivals[1]->passes.size(), 2u);
    // A correction replaces the time in the finish already stored but keeps its tick, and the tick
    // is what orders the arrivals.
    EXPECT_EQ(arrivals[1]->Finish()->time, "00:39:58");
    EXPECT_EQ(arrivals[1]->Finish()->seenMs, Tick(40)) << "arrived when first seen";
    EXPECT_EQ(announcer.OnCourse(), 0u);

    // The bib box: every pass of that bib, in each race that has it.
    announcer.OnResult(Tags({7, "10", 1, "2.5", "00:15:00", kSplit, 42}, "5KM"), kSplit, Tick(42));
    // Race and bib together tell competitors apart: the new pass in 5KM makes a second entry and
    // leaves the two passes in 10KM alone.
    const std::vector<const CAnnouncerCompetitor*> found = announcer.FindBib(7);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]->race, "10KM");
    EXPECT_EQ(found[0]->passes.size(), 2u);
    EXPECT_EQ(found[1]->race, "5KM");
    EXPECT_TRUE(announcer.FindBib(123).empty());
}

TEST(AnnouncerTest, ReadsEveryResultLineOfTheStreamAndNothingElse) {
    CAnnouncer announcer;
    // The generation tells whether anything was taken in. Race information, a clear, a podium
    // line, a special list and a malformed result must all leave it as it was, and one good result
    // raises it by one.
    const std::uint64_t start = announcer.Generation();
    for (const std::string& line :
         {std::string("NFO:8 10KM\\00:12:30"), std::string("CLR"), PodiumLine(1, 5),
          std::string("[PODIUM]") + ResultPayload(3, "00:30:00", 2), std::string("RES:1 not a result")}) {
        announcer.OnLine(line, 0);
    }
    EXPECT_EQ(announcer.Generation(), start);
    announcer.OnLine(ResultLine(42, "00:40:12"), 5);
    EXPECT_EQ(announcer.Generation(), start + 1);
    ASSERT_EQ(announcer.FindBib(42).size(), 1u);
    EXPECT_EQ(announcer.FindBib(42).front()->passes.front().time, "00:40:12");
}

} // namespace
