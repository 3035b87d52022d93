#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One line of a feed and when it is due, in milliseconds from the start of the feed.
struct FeedLine {
    std::int64_t atMs = 0;
    std::string text; // without its line feed, Windows-1252
};

// What the generated race sends, so that brevane-feed --help and the demo can say it.
inline constexpr int kFeedStatusCorrection = 1;          // replaces the finish-line result just before it
inline constexpr int kFeedStatusDetection = 2;           // a split or a lap on the finish line
inline constexpr int kFeedStatusFinished = 3;            // the competitor's last lap: race over for them
inline constexpr const char* kFeedSplitDetector = "10";  // 0.5 km into each 2.5 km lap, "kq06" lines
inline constexpr const char* kFeedFinishDetector = "20"; // the finish line, "RES:1" lines

// A live race meeting: a 10KM (4 laps, 250 competitors, gun at 0:30) and a 5KM (2 laps, 150
// competitors, gun at 1:30) with names, nations, teams, sexes and categories; every detection as a
// line with its overall, sex and category ranks, time and gaps; the race list "NFO:8" every 5 s;
// now and then a line sent twice and a finish-line time corrected; "[PODIUM]" and "POD:" lines when
// a race ends. The same seed gives the same lines. Sorted by due time.
std::vector<FeedLine> GenerateLiveRace(std::uint32_t seed);

// The race from `leadMs` before its first result on, every due time moved back by as much: the
// quiet minutes before the first competitor reaches a detector are left out. The opening line
// stays, due at once.
std::vector<FeedLine> StartNearFirstResult(std::vector<FeedLine> lines, std::int64_t leadMs);

// Hands out the lines of a feed as they fall due.
class CFeedSchedule {
public:
    explicit CFeedSchedule(std::vector<FeedLine> lines);

    // The lines due at `elapsedMs`, each once, in order.
    std::vector<std::string> TakeDue(std::int64_t elapsedMs);

    // Milliseconds from the start at which the next line is due; -1 when all were taken.
    std::int64_t NextDueMs() const;
    bool Finished() const;
    void Restart();

private:
    std::vector<FeedLine> m_lines;
    std::size_t m_next = 0;
};

// The lines of a file paced at `linesPerSecond` (0: all due at once). Trailing carriage returns are
// kept, so a file is replayed byte for byte.
std::vector<FeedLine> PaceLines(const std::vector<std::string>& lines, double linesPerSecond);
