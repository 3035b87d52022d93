// The generated race meeting: in time order, consistent ranks and gaps, lists and podiums.
#include "feed/FeedGenerator.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "intake/ResultLine.h"

namespace {

// A decoded detection or result line, with whether it is a repeat or a correction.
struct Decoded {
    // Owns the text that the fields point into, so the two have to stay together.
    std::string line;
    ResultFields fields;
};

// Reads both kinds of line into the same fields. Lines starting with "kq" have a reader of their
// own; the others lose their prefix of kPayloadOffset bytes and are split into tokens first. The
// fields may view the line, so it must outlive them. The token vector belongs to the caller, who
// can reuse it from line to line.
bool Decode(const std::string& line, ResultFields& fields, std::vector<std::string_view>& tokens) {
    if (line.starts_with("kq")) {
        return ReadDetectionLine(line, fields);
    }
    SplitPayload(std::string_view(line).substr(kPayloadOffset), tokens);
    return ReadPayloadFields(tokens, fields);
}

// The race is generated once and shared by the tests of this fixture, which only read it; a test
// that changed it would affect those that run after it.
class FeedGeneratorTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_lines = new std::vector<FeedLine>(GenerateLiveRace(7931)); }
    static void TearDownTestSuite() { delete s_lines; }

    // The detection and finish-line lines in sending order, each decoded. The fields view the
    // lines, so they are decoded once the vector holding the lines is complete.
    static std::vector<Decoded> Results() {
        // Filled completely before anything is decoded: a growing vector moves its strings, and a
        // short string keeps its characters inside the object, so views taken earlier would
        // dangle.
        std::vector<Decoded> results;
        for (const auto& line : *s_lines) {
            if (line.text.starts_with("kq06") || line.text.starts_with("RES:1")) {
                results.push_back({line.text, {}});
            }
        }
        std::vector<std::string_view> tokens;
        for (auto& d : results) {
            // An ASSERT cannot be used in a function that returns a value, so a line that fails to
            // decode is reported and the loop goes on.
            EXPECT_TRUE(Decode(d.line, d.fields, tokens)) << d.line;
        }
        // The vector's storage passes to the caller without copying the elements, which keeps the
        // views valid.
        return results;
    }

    static std::vector<FeedLine>* s_lines;
};

std::vector<FeedLine>* FeedGeneratorTest::s_lines = nullptr;

TEST_F(FeedGeneratorTest, IsInTimeOrderAndTheSameForTheSameSeed) {
    // Lines may share a time: the order is broken only when a line is earlier than the one before
    // it.
    EXPECT_TRUE(std::is_sorted(s_lines->begin(), s_lines->end(),
                               [](const FeedLine& a, const FeedLine& b) { return a.atMs < b.atMs; }));
    const auto again = GenerateLiveRace(7931);
    // Has to stop the test on a difference, because the comparison below takes its length from the
    // first list alone and could run past the end of the second.
    ASSERT_EQ(again.size(), s_lines->size());
    EXPECT_TRUE(
        std::equal(again.begin(), again.end(), s_lines->begin(), [](const FeedLine& a, const FeedLine& b) {
            return a.atMs == b.atMs && a.text == b.text;
        }));
    EXPECT_NE(GenerateLiveRace(7932)[50].text, (*s_lines)[50].text);
}

// Ranks count the competitors already through the same point of the same race; a correction
// carries the ranks of the line it corrects, and a repeat is the same line again.
TEST_F(FeedGeneratorTest, RanksAndGapsAreConsistentAtEveryPoint) {
    using Point = std::tuple<std::string, std::string, int>; // race, detector, pass
    // A counter that does not exist yet starts at 0, so the first arrival at a point raises it to
    // 1, the rank expected of it.
    std::map<Point, int> overall;
    std::map<std::tuple<Point, std::string>, int> bySex, byCategory;
    std::set<std::string> seen;
    std::map<std::tuple<Point, int>, std::string> sentFor; // (point, bib) -> first line
    int corrections = 0, repeats = 0;
    const std::vector<Decoded> results = Results();
    for (const auto& [line, f] : results) {
        const Point point{std::string(f.race), std::string(f.detector), f.pass};
        // Compares the whole text. This comes before the correction check, so a correction sent
        // twice counts once as a correction and once as a repeat.
        if (!seen.insert(line).second) {
            ++repeats;
            continue;
        }
        // A correction leaves the counters alone, since its competitor was already counted with
        // the first line; counting again would put every later rank at that point one too high.
        if (f.status == kFeedStatusCorrection) {
            ++corrections;
            const auto corrected = sentFor.find({point, f.bib});
            ASSERT_NE(corrected, sentFor.end()) << line;
            // These fields view the text held in the map, which stays in place while they are
            // compared.
            ResultFields earlier;
            std::vector<std::string_view> tokens;
            ASSERT_TRUE(Decode(corrected->second, earlier, tokens));
            EXPECT_EQ(earlier.rankOverall, f.rankOverall);
            EXPECT_GT(earlier.time, f.time) << "a correction puts a slow reading right";
            continue;
        }
        SCOPED_TRACE(line);
        // The third new competitor at a point must carry rank 3. Sex and category are counted
        // apart, so the same line may well be 3rd overall, 1st by sex and 1st in its category.
        EXPECT_EQ(f.rankOverall, ++overall[point]);
        EXPECT_EQ(f.rankSex, ++bySex[std::make_tuple(point, std::string(f.sex))]);
        EXPECT_EQ(f.rankCategory, ++byCategory[std::make_tuple(point, std::string(f.categoryShort))]);
        if (line.starts_with("RES:1")) {
            // Checks both directions: the leader must have no gap, and everyone else must have
            // one.
            EXPECT_EQ(f.rankOverall == 1, f.timeToFirst.empty()) << "the leader has no gap";
            // The competitor just ahead cannot be further away than the leader; for second place
            // the two gaps may be equal. For the leader, the empty gap to the first demands an
            // empty gap to the previous one too.
            EXPECT_LE(f.timeToPrevious, f.timeToFirst);
        }
        // Only first sendings get this far, so a later correction is compared with the original
        // line and not with another correction.
        sentFor.emplace(std::make_tuple(point, f.bib), line);
    }
    // Without enough corrections and repeats in the race, the branches above would pass without
    // having tested anything.
    EXPECT_GT(corrections, 5);
    EXPECT_GT(repeats, 5);
}

TEST_F(FeedGeneratorTest, CarriesRaceListsAccentedNamesAndPodiumsForBothRaces) {
    int raceLists = 0;
    std::vector<std::string> podiums, podLines;
    bool accented = false;
    for (const auto& line : *s_lines) {
        raceLists += line.text.starts_with("NFO:8 ");
        // In Windows-1252 this single byte is an accented e; UTF-8 would need two bytes for the
        // same letter.
        accented = accented || line.text.find("\xE9") != std::string::npos;
        if (line.text.starts_with("[PODIUM]")) {
            podiums.push_back(line.text);
        } else if (line.text.starts_with("POD:")) {
            // Keeps the six characters up to the space after the digit, enough to check the order
            // without the content.
            podLines.push_back(line.text.substr(0, 6));
        }
    }
    EXPECT_EQ((*s_lines)[1].text, "NFO:8 10KM\\00:00:00\\5KM\\00:00:00") << "no race has started";
    // At least one race list for every full five seconds: a meeting whose last line comes at 62000
    // ms needs 12 or more.
    EXPECT_GE(raceLists, static_cast<int>(s_lines->back().atMs / 5000));
    EXPECT_TRUE(accented) << "names arrive as Windows-1252 bytes";

    ASSERT_EQ(podiums.size(), 2u);
    std::vector<std::string_view> tokens;
    for (const auto& podium : podiums) {
        const std::string entries = podium.substr(std::string("[PODIUM]").size());
        EXPECT_EQ(std::count(entries.begin(), entries.end(), '\xA7'), 5) << "six entries";
        ResultFields first;
        // Held in a named string because the tokens and the fields view it until the end of the
        // loop body.
        const std::string firstEntry = entries.substr(0, entries.find('\xA7'));
        // A podium entry has no line prefix, so it is split directly; Decode would cut off its
        // first bytes.
        SplitPayload(firstEntry, tokens);
        ASSERT_TRUE(ReadPayloadFields(tokens, first));
        EXPECT_EQ(first.rankSex, 1);
        EXPECT_EQ(first.status, kFeedStatusFinished);
    }
    const std::vector<std::string> oneRace = {"POD:0 ", "POD:1 ", "POD:2 ", "POD:3 ", "POD:4 ", "POD:5 "};
    // Six lines for each of the two races. The check must stop the test on a shorter list, since
    // the next line reads six elements.
    ASSERT_EQ(podLines.size(), 12u);
    EXPECT_EQ(std::vector<std::string>(podLines.begin(), podLines.begin() + 6), oneRace);
}

// The demo starts its race a moment before the first competitor reaches a detector.
TEST_F(FeedGeneratorTest, StartingNearTheFirstResultLeavesOutOnlyTheQuietStart) {
    const auto isResult = [](const FeedLine& line) {
        return line.text.starts_with("kq06") || line.text.starts_with("RES:1");
    };
    const auto firstResult = std::find_if(s_lines->begin(), s_lines->end(), isResult);
    ASSERT_NE(firstResult, s_lines->end());
    // Also keeps the cut below positive: with a first result at 90000 ms and a lead of 3000, the
    // cut falls at 87000.
    ASSERT_GT(firstResult->atMs, 60000) << "the race has a quiet start to leave out";
    const std::int64_t cutMs = firstResult->atMs - 3000;

    const std::vector<FeedLine> started = StartNearFirstResult(*s_lines, 3000);
    ASSERT_FALSE(started.empty());
    // The meeting's opening line is kept although it lies before the cut, and is sent at once.
    EXPECT_EQ(started.front().text, s_lines->front().text);
    EXPECT_EQ(started.front().atMs, 0);
    const auto startedResult = std::find_if(started.begin(), started.end(), isResult);
    ASSERT_NE(startedResult, started.end());
    EXPECT_EQ(startedResult->atMs, 3000);
    EXPECT_EQ(startedResult->text, firstResult->text);
    // Everything from the cut on, in order, each moved back by the cut.
    std::vector<FeedLine> expected;
    for (const FeedLine& line : *s_lines) {
        // A line exactly at the cut is kept and moves to time 0.
        if (line.atMs >= cutMs) {
            expected.push_back({line.atMs - cutMs, line.text});
        }
    }
    // The one extra line is the opening line, which is why the comparison starts at the second
    // element.
    ASSERT_EQ(started.size(), expected.size() + 1);
    EXPECT_TRUE(std::equal(
        expected.begin(), expected.end(), started.begin() + 1,
        [](const FeedLine& a, const FeedLine& b) { return a.atMs == b.atMs && a.text == b.text; }));
    // A lead longer than the quiet start leaves the race as it is.
    EXPECT_EQ(StartNearFirstResult(*s_lines, firstResult->atMs + 1).size(), s_lines->size());
}

TEST(FeedScheduleTest, HandsOutEachLineOnceWhenDue) {
    CFeedSchedule schedule(PaceLines({"a", "b\r", "c"}, 2.0)); // at 0, 500 and 1000 ms
    // One millisecond before the second line is due, only the first is handed out.
    EXPECT_EQ(schedule.TakeDue(499), std::vector<std::string>({"a"}));
    EXPECT_EQ(schedule.NextDueMs(), 500);
    // A late call gets everything that has become due since the last one, in order, with the
    // carriage return left in the text.
    EXPECT_EQ(schedule.TakeDue(1000), std::vector<std::string>({"b\r", "c"}));
    EXPECT_TRUE(schedule.Finished());
    // With nothing left to send there is no next time, which -1 stands for, as 0 is a real due
    // time.
    EXPECT_EQ(schedule.NextDueMs(), -1);
    schedule.Restart();
    EXPECT_EQ(CFeedSchedule(PaceLines({"a", "b"}, 0)).TakeDue(0).size(), 2u) << "rate 0: all at once";
}

} // namespace
