// The costs every received line paid whatever it held, each alone: the log's level test, a written
// log message with its folders there and the folder check it used to make, the list lock when
// nobody else holds it, and a copy of the settings values.
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "config/FileLocations.h"
#include "config/Log.h"
#include "config/Settings.h"
#include "results/ListLock.h"

namespace {

// A data folder of the benchmark's own, removed at the end.
class CLogFolder {
public:
    CLogFolder() : m_path(std::filesystem::temp_directory_path() / "brevane-line-costs") {
        SetDataFolderOverride(m_path.string());
    }
    ~CLogFolder() {
        SetDataFolderOverride({});
        std::filesystem::remove_all(m_path);
    }

private:
    std::filesystem::path m_path;
};

// A message above the log level: the test before any formatting.
void BM_LogMessageSkipped(benchmark::State& state) {
    SetLogLevel(0);
    for (auto _ : state) {
        WriteLog(100, "Handling new result");
    }
}
BENCHMARK(BM_LogMessageSkipped);

// A message written: time stamp, open, append, close.
void BM_LogMessageWritten(benchmark::State& state) {
    const CLogFolder folder;
    SetLogLevel(100);
    for (auto _ : state) {
        WriteLog(100, "Handling new result");
    }
    SetLogLevel(0);
}
BENCHMARK(BM_LogMessageWritten);

// What each written message did before it opened the file: make every folder of the path.
void BM_LogFolderCheck(benchmark::State& state) {
    const CLogFolder folder;
    for (auto _ : state) {
        benchmark::DoNotOptimize(GetLogFilePath());
    }
}
BENCHMARK(BM_LogFolderCheck);

// The list lock as every addition takes it, with nobody else holding it.
void BM_ListLockFree(benchmark::State& state) {
    CResourceMutex listLock(kListLockName, true);
    for (auto _ : state) {
        const CResourceLock lock(listLock, kListLockTimeoutMs);
        benchmark::DoNotOptimize(lock.IsLocked());
    }
}
BENCHMARK(BM_ListLockFree);

// A copy of the settings values under their lock, as a caller that reads one of them pays.
void BM_SettingsValuesCopy(benchmark::State& state) {
    const CProgramSettings settings;
    for (auto _ : state) {
        benchmark::DoNotOptimize(settings.Values());
    }
}
BENCHMARK(BM_SettingsValuesCopy);

} // namespace
