// The spectators' query over a day of 50,000 results (10,000 competitors, five passes, three
// races): the newest page, one race, a bib, a name few carry and a name many carry. And the cost
// of handing a line to the record, which the connection thread pays for every line.
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "config/FileLocations.h"
#include "record/EventRecord.h"
#include "record/RecordFiles.h"
#include "record/RecordQuery.h"
#include "support/TempFolder.h"

namespace {

constexpr int kCompetitors = 10000;
constexpr int kPasses = 5;
constexpr const char* kRaces[] = {"10KM", "5KM", "Semi"};
constexpr const char* kLastNames[] = {"MARTIN", "BERNARD", "DUBOIS", "THOMAS",  "ROBERT",   "PETIT", "DURAND",
                                      "LEROY",  "MOREAU",  "SIMON",  "LAURENT", "LEFEBVRE", "MICHEL"};

TagList Result(int number, int pass) {
    TagList tags;
    tags.Append("NUMBER", std::to_string(number));
    // One competitor in a thousand has a name of their own.
    tags.Append("LASTNAME", number % 1000 == 7 ? "ZYLBERSTEIN" : kLastNames[number % std::size(kLastNames)]);
    tags.Append("FIRSTNAME", "Jean-Pierre");
    tags.Append("TEAM", "AS Lyon Athletisme");
    tags.Append("RACE", kRaces[number % std::size(kRaces)]);
    tags.Append("CMD", "RES");
    tags.Append("PASS", std::to_string(pass));
    tags.Append("CLT-GAL", std::to_string(number) + "e");
    tags.Append("CAT", "Senior Hommes");
    tags.Append("TIME", "00:31:45");
    for (int i = 1; i <= 15; ++i) {
        tags.Append("#U" + std::to_string(i), "");
    }
    return tags;
}

// The day file, filled once for every benchmark of the run.
class CDay {
public:
    CDay() : m_home(m_folder.Path()) {
        SetDataFolderOverride(m_home);
        EventRecordOptions options;
        options.folder = m_home + "/records";
        options.backlogLimit = 1000000;
        {
            CEventRecord record(options);
            for (int pass = 1; pass <= kPasses; ++pass) {
                for (int number = 1; number <= kCompetitors; ++number) {
                    record.OnResultListed(Result(number, pass), 2);
                }
            }
        }
        for (const auto& entry : std::filesystem::directory_iterator(options.folder)) {
            if (entry.path().extension() == ".db") {
                m_path = entry.path().string();
            }
        }
    }
    const std::string& Path() const { return m_path; }
    const std::string& Home() const { return m_home; }

private:
    TempFolder m_folder;
    std::string m_home;
    std::string m_path;
};

CDay& Day() {
    static CDay day;
    return day;
}

void Query(benchmark::State& state, LiveQuery query) {
    CRecordQuery reader;
    if (!reader.Open(Day().Path())) {
        state.SkipWithError("no day file");
        return;
    }
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string json = reader.ResultsJson(query).value_or(std::string());
        bytes = json.size();
        benchmark::DoNotOptimize(json.data());
    }
    state.counters["answer_bytes"] = static_cast<double>(bytes);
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
    options.backlogLimit = 10000000;
    CEventRecord record(options);
    const std::string line =
        "RES:1 0\\0\\1\\2.5\\FRA\\10KM\\12\\7\\3\\4242\\MARTIN\\Jean-Pierre\\M\\SEM\\Senior Hommes\\AS "
        "Lyon\\00:31:45\\20\\2";
    for (auto _ : state) {
        record.AddLine(line);
    }
}
BENCHMARK(BM_HandOverLine)->Iterations(200000);

} // namespace
