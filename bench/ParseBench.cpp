// Lines per second of ParseResultLine building the full record, beside memchr over the same
// bytes as the physical reference.
#include <cstring>
#include <string>

#include <benchmark/benchmark.h>

#include "intake/RaceFilters.h"
#include "intake/ResultParser.h"

namespace {

const std::string kKq06 =
    "kq06\\3\\12.5\\FRA\\10KM\\17\\4\\12\\1042\\DUPONT-MARCHAND\\Jean-Pierre\\M\\V1M\\Veteran 1 "
    "Hommes\\Athletic Club de Lyon\\00:41:27\\20\\2";
// Has two more leading fields than the kq06 line and further ones after the status, ending in
// bracketed values. The accented letters are single bytes, not UTF-8.
const std::string kRes1 =
    "RES:1 7\\1\\3\\12.5\\FRA\\10KM\\17\\4\\12\\1042\\DUPONT-MARCHAND\\Jean-Pierre\\M\\V1M\\Veteran 1 "
    "Hommes\\Athletic Club de Lyon\\00:41:27\\20\\2\\00:03:12\\00:00:04\\#U2\\Licence 123456\\Lyon "
    "\xA4 Rh\xF4ne\\ACL\\Meteo:[Sun]\\Split:[00:20:41]";

void ParseLines(benchmark::State& state, const std::string& line) {
    // Shared by all iterations, whereas the TagList is made anew for each line, so building and
    // freeing the record is part of the cost.
    std::string kind;
    const CRaceFilters filters;
    for (auto _ : state) {
        TagList tags;
        benchmark::DoNotOptimize(ParseResultLine(&filters, line, &tags, kind));
        benchmark::DoNotOptimize(tags);
    }
    // One iteration is one line, so items per second reads as lines per second.
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(line.size()));
}

void ScanLines(benchmark::State& state, const std::string& line) {
    for (auto _ : state) {
        // Neither sample contains a newline, so memchr has to go through the whole line and finds
        // nothing. Its bytes per second can therefore be set directly against the parser's.
        benchmark::DoNotOptimize(std::memchr(line.data(), '\n', line.size()));
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(line.size()));
}

void BM_ParseKq06(benchmark::State& state) {
    ParseLines(state, kKq06);
}
void BM_ParseRes1(benchmark::State& state) {
    ParseLines(state, kRes1);
}
void BM_MemchrKq06(benchmark::State& state) {
    ScanLines(state, kKq06);
}
void BM_MemchrRes1(benchmark::State& state) {
    ScanLines(state, kRes1);
}

} // namespace

BENCHMARK(BM_ParseKq06);
BENCHMARK(BM_ParseRes1);
BENCHMARK(BM_MemchrKq06);
BENCHMARK(BM_MemchrRes1);
