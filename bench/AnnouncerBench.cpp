// The speaker's screen with 5,000 competitors on the course: what one received line costs it, the
// coming-next list and the whole board computed, beside the reference every line pays anyway (its
// parse by the display state).
#include <string>

#include <benchmark/benchmark.h>

#include "intake/ResultParser.h"
#include "results/Announcer.h"
#include "results/AnnouncerJson.h"

namespace {

constexpr int kOnCourse = 5000;

std::string PassLine(int bib, const char* distance, const std::string& time, int status,
                     const char* detector) {
    const std::string number = std::to_string(bib);
    return "RES:1 a\\b\\1\\" + std::string(distance) + "\\FRA\\10KM\\1\\1\\1\\" + number + "\\RUNNER" +
           number + "\\Julien\\M\\SEM\\Senior\\AC Rennes\\" + time + "\\" + detector + "\\" +
           std::to_string(status);
}

// 5,000 past the 5 km split, and one finisher so that everyone gets a prediction.
bool Fill(CAnnouncer& announcer) {
    for (int bib = 1; bib <= kOnCourse; ++bib) {
        announcer.OnLine(PassLine(bib, "5.0", "00:" + std::to_string(20 + bib % 30) + ":00", 2, "10"),
                         bib * 10);
    }
    announcer.OnLine(PassLine(kOnCourse + 1, "10.0", "00:40:00", 3, "20"), kOnCourse * 10);
    return true;
}

CAnnouncer& Course() {
    static CAnnouncer announcer;
    static const bool filled = Fill(announcer);
    benchmark::DoNotOptimize(filled);
    return announcer;
}

// The reference: the parse the display state makes of every line.
void BM_ReferenceLineParsed(benchmark::State& state) {
    const std::string line = PassLine(7, "7.5", "00:30:00", 2, "11");
    for (auto _ : state) {
        TagList tags;
        std::string kind;
        benchmark::DoNotOptimize(ParseResultLine(nullptr, line, &tags, kind));
    }
}
BENCHMARK(BM_ReferenceLineParsed);

// A split line of a competitor on the course, taken (parsed and kept), the list not computed.
void BM_SplitLineTaken(benchmark::State& state) {
    CAnnouncer& announcer = Course();
    int bib = 1;
    for (auto _ : state) {
        announcer.OnLine(PassLine(bib, "7.5", "00:30:00", 2, "11"), kOnCourse * 10 + bib);
        bib = bib % kOnCourse + 1;
    }
}
BENCHMARK(BM_SplitLineTaken);

// The coming-next list, the 20 the page shows, from all 5,000.
void BM_ComingNextList(benchmark::State& state) {
    const CAnnouncer& announcer = Course();
    for (auto _ : state) {
        benchmark::DoNotOptimize(announcer.ComingNext(kOnCourse * 10 + 1000, 20));
    }
}
BENCHMARK(BM_ComingNextList);

// The board a page asks for every second: arrivals, coming next and a bib box, as JSON.
void BM_BoardDocument(benchmark::State& state) {
    const CAnnouncer& announcer = Course();
    for (auto _ : state) {
        benchmark::DoNotOptimize(AnnouncerDocument(announcer, kOnCourse * 10 + 1000, {12, 20, 77}));
    }
}
BENCHMARK(BM_BoardDocument);

} // namespace
