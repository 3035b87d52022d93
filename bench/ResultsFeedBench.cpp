// The results feed's JSON of a full list: 5,000 results of the demo race meeting, every keyword of
// each. Figures: building "/api/results" beside a plain copy of as many bytes, and a new result with
// and without readers following.
#include <string>

#include <benchmark/benchmark.h>

#include "feed/FeedGenerator.h"
#include "results/DisplayState.h"
#include "results/ResultsFeed.h"
#include "results/ResultsJson.h"
#include "results/SilentDisplayHost.h"
#include "support/StateParts.h"

namespace {

constexpr int kListed = 5000;

// Detections and finishes of meetings of several seeds, without the podium lines that empty the
// list, until it holds kListed results.
struct FullList {
    FullList() {
        state.SetLines(5);
        for (std::uint32_t seed = 1; state.Results().Count() < kListed; ++seed) {
            for (const FeedLine& line : GenerateLiveRace(seed)) {
                if (line.text.starts_with("kq") || line.text.starts_with("RES:1")) {
                    state.OnResultLine(line.text);
                }
                if (state.Results().Count() == kListed) {
                    break;
                }
            }
        }
    }

    CSilentDisplayHost host;
    StateParts parts;
    CDisplayState state{host, parts};
};

FullList& List() {
    static FullList list;
    return list;
}

void BM_ResultsDocumentOf5000(benchmark::State& state) {
    const CResultList& results = List().state.Results();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string json = ResultsDocument(results, CChrono::Now());
        bytes = json.size();
        benchmark::DoNotOptimize(json.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_ResultsDocumentOf5000)->Unit(benchmark::kMillisecond);

// The reference, for the machine's state in the same run: a copy of the document's bytes.
void BM_CopyingAsManyBytes(benchmark::State& state) {
    const std::string json = ResultsDocument(List().state.Results(), CChrono::Now());
    for (auto _ : state) {
        std::string copy = json;
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * json.size()));
}
BENCHMARK(BM_CopyingAsManyBytes)->Unit(benchmark::kMillisecond);

// What a new result costs with readers following, beside the same without: the list stays full,
// its purges included.
void BM_NewResult(benchmark::State& state) {
    CDisplayState& display = List().state;
    std::size_t messages = 0;
    CResultsFeed feed([&](const std::string&) { ++messages; });
    if (state.range(0) == 1) {
        feed.Follow(&display);
    }
    const TagList record = *display.Results().Item(display.Results().Count() - 1);
    for (auto _ : state) {
        display.AddTagList(std::make_unique<TagList>(record));
    }
    feed.Follow(nullptr);
    state.counters["messages"] = static_cast<double>(messages);
}
BENCHMARK(BM_NewResult)->ArgName("feed")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
