// Received lines through the display state as they come from the timing software: new results,
// now and then one sent twice and a time corrected. Figures: lines per second with the list at
// its bound (purges included), one by one and in batches, the cost per line with about 100 and
// about 5,000 items listed, and the memory 5,000 listed results hold.
#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <benchmark/benchmark.h>

#include "results/DisplayState.h"
#include "results/SilentDisplayHost.h"
#include "support/StateParts.h"

namespace {

constexpr std::array<const char*, 8> kLastNames = {"MARTIN", "BERNARD", "DUBOIS-LEFEVRE", "THOMAS",
                                                   "ROBERT", "PETIT",   "DURAND",         "VAN DER BERGHE"};
constexpr std::array<const char*, 6> kFirstNames = {"Jean-Pierre", "Marie", "Luc",
                                                    "Anne-Sophie", "Paul",  "Lea"};
constexpr std::array<const char*, 4> kTeams = {"AS Lyon Athletisme", "", "Stade Rennais Running", "ASC"};

std::string Clock(int seconds) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return text;
}

std::string Line(int bib, int pass, int seconds, int rank, int status) {
    const bool woman = bib % 3 == 0;
    return "RES:1 0\\0\\" + std::to_string(pass) + "\\" + std::to_string(pass * 2.5) + "\\FRA\\10KM\\" +
           std::to_string(rank) + "\\" + std::to_string(rank / 2 + 1) + "\\" + std::to_string(rank / 5 + 1) +
           "\\" + std::to_string(bib) + "\\" + kLastNames[bib % kLastNames.size()] + "\\" +
           kFirstNames[bib % kFirstNames.size()] + "\\" + (woman ? "F" : "M") + "\\" +
           (woman ? "SEF" : "SEM") + "\\" + (woman ? "Senior Femmes" : "Senior Hommes") + "\\" +
           kTeams[bib % kTeams.size()] + "\\" + Clock(seconds) + "\\20\\" + std::to_string(status) +
           "\\00:01:10\\00:00:05";
}

// 2,000 competitors lap after lap. Every 10th line repeats the one before it; every 10th line
// after that (offset 5) corrects the time of the result three lines back.
std::vector<std::string> RealisticLines(int count) {
    std::vector<std::string> lines;
    lines.reserve(static_cast<size_t>(count));
    struct Sent {
        int bib, pass, seconds, rank;
    };
    std::vector<Sent> sent;
    for (int i = 0; static_cast<int>(lines.size()) < count; ++i) {
        if (i % 10 == 9 && !lines.empty()) {
            lines.push_back(lines.back());
        } else if (i % 10 == 4 && sent.size() >= 3) {
            const Sent& s = sent[sent.size() - 3];
            lines.push_back(Line(s.bib, s.pass, s.seconds - 1, s.rank, 1));
        } else {
            const int bib = static_cast<int>(sent.size()) % 2000 + 1;
            const int pass = static_cast<int>(sent.size()) / 2000 + 1;
            const Sent s{bib, pass, 1800 + static_cast<int>(sent.size()), bib};
            sent.push_back(s);
            lines.push_back(Line(s.bib, s.pass, s.seconds, s.rank, 2));
        }
    }
    return lines;
}

const std::vector<std::string>& Lines() {
    static const std::vector<std::string> lines = RealisticLines(100'000);
    return lines;
}

void FillTo(CDisplayState& state, int items) {
    for (size_t i = 0; state.Results().Count() < items; ++i) {
        state.OnResultLine(Lines()[i % Lines().size()]);
    }
}

// 100,000 lines with the list at its bound: it passes 5,000 items and is purged again and again.
void BM_LinesAtTheBound(benchmark::State& state) {
    CSilentDisplayHost host;
    StateParts parts;
    CDisplayState display(host, parts);
    display.SetLines(10);
    FillTo(display, 5001);
    for (auto _ : state) {
        for (const std::string& line : Lines()) {
            display.OnResultLine(line);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(Lines().size()));
}
BENCHMARK(BM_LinesAtTheBound)->Unit(benchmark::kMillisecond);

// The same lines taken in batches of 256, as the window takes what the connection queued: one
// list redraw and at most one Alt question per batch.
void BM_LinesInBatches(benchmark::State& state) {
    CSilentDisplayHost host;
    StateParts parts;
    CDisplayState display(host, parts);
    display.SetLines(10);
    FillTo(display, 5001);
    std::vector<ReceivedLine> received;
    for (const std::string& line : Lines()) {
        received.push_back({WM_RESULT_LINE, line});
    }
    constexpr std::size_t kBatch = 256;
    for (auto _ : state) {
        for (std::size_t first = 0; first < received.size(); first += kBatch) {
            display.OnReceivedLines(
                std::span(received).subspan(first, std::min(kBatch, received.size() - first)));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(received.size()));
}
BENCHMARK(BM_LinesInBatches)->Unit(benchmark::kMillisecond);

// Batches of 100 lines that end with about `items` items listed; the list is refilled untimed.
void BM_LineCostBySize(benchmark::State& state) {
    const int items = static_cast<int>(state.range(0));
    constexpr int kBatch = 100;
    CSilentDisplayHost host;
    StateParts parts;
    CDisplayState display(host, parts);
    display.SetLines(10);
    size_t next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        display.ClearList();
        FillTo(display, items - kBatch);
        state.ResumeTiming();
        for (int i = 0; i < kBatch; ++i) {
            display.OnResultLine(Lines()[next++ % Lines().size()]);
        }
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_LineCostBySize)->Arg(100)->Arg(5000)->Unit(benchmark::kMicrosecond);

// Heap bytes held by 5,000 listed results, read from the allocator before and after (glibc's
// alone tells).
#ifdef __GLIBC__
void BM_MemoryOf5000Results(benchmark::State& state) {
    double megabytes = 0;
    Lines(); // made before the first reading
    for (auto _ : state) {
        CSilentDisplayHost host;
        StateParts parts;
        const size_t before = mallinfo2().uordblks;
        {
            CDisplayState display(host, parts);
            display.SetLines(10);
            FillTo(display, 5000);
            megabytes = static_cast<double>(mallinfo2().uordblks - before) / (1024.0 * 1024.0);
        }
    }
    state.counters["MB_for_5000"] = megabytes;
}
BENCHMARK(BM_MemoryOf5000Results)->Iterations(1)->Unit(benchmark::kMillisecond);
#endif

} // namespace
