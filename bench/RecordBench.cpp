// The spectators' query over a day of 50,000 results (10,000 competitors, five passes, three
// races): the newest page, one race, a bib, a name few carry and a name many carry. And the cost
// of handing a line to the record, which the connection thread pays for every line.
#include <algorithm>
#include <chrono>
#include <string>

#include <benchmark/benchmark.h>

#include "RecordDay.h"
#include "record/EventRecord.h"
#include "record/RecordQuery.h"

namespace {

using bench::Day;

void Query(benchmark::State& state, LiveQuery query) {
    CRecordQuery reader;
    if (!reader.Open(Day().Path())) {
        state.SkipWithError("no day file");
        return;
    }
    std::size_t bytes = 0;
    double slowest = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const std::string json = reader.ResultsJson(query).value_or(std::string());
        slowest = std::max(
            slowest,
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        bytes = json.size();
        benchmark::DoNotOptimize(json.data());
    }
    state.counters["answer_bytes"] = static_cast<double>(bytes);
    // The slowest single answer, beside the mean the benchmark gives.
    state.counters["slowest_ms"] = slowest;
}

void BM_NewestPage(benchmark::State& state) {
    Query(state, {"", "", 50, 0});
}
void BM_OneRace(benchmark::State& state) {
    Query(state, {"5KM", "", 50, 0});
}
void BM_Bib(benchmark::State& state) {
    Query(state, {"", "4242", 50, 0});
}
void BM_RareName(benchmark::State& state) {
    Query(state, {"", "zylber", 50, 0});
}
void BM_CommonNameInARace(benchmark::State& state) {
    Query(state, {"Semi", "martin", 50, 0});
}
void BM_NoMatch(benchmark::State& state) {
    Query(state, {"", "nobody by that name", 50, 0});
}
BENCHMARK(BM_NewestPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneRace)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bib)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RareName)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CommonNameInARace)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NoMatch)->Unit(benchmark::kMillisecond);

// The connection thread's part: a copy of the line into the queue, the writer running meanwhile.
void BM_HandOverLine(benchmark::State& state) {
    EventRecordOptions options;
    options.folder = Day().Home() + "/handover";
    options.backlogBytes = std::size_t(4) << 30;
    CEventRecord record(options);
    const std::string line =
        "RES:1 0\\0\\1\\2.5\\FRA\\10KM\\12\\7\\3\\4242\\MARTIN\\Jean-Pierre\\M\\SEM\\Senior Hommes\\AS "
        "Lyon\\00:31:45\\20\\2";
    for (auto _ : state) {
        record.AddLine(line);
    }
}
BENCHMARK(BM_HandOverLine)->Iterations(200000);

// The display's part: a listed result packed into the queue.
void BM_HandOverResult(benchmark::State& state) {
    EventRecordOptions options;
    options.folder = Day().Home() + "/handover-results";
    options.backlogBytes = std::size_t(4) << 30;
    CEventRecord record(options);
    const TagList result = bench::Result(4242, 1);
    for (auto _ : state) {
        record.OnResultListed(result, 2);
    }
}
BENCHMARK(BM_HandOverResult)->Iterations(200000);

} // namespace
