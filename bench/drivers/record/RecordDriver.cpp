// Feeds the event record as the program does, every received line and every listed result, and
// prints
//   - at a steady rate (default 20,000 lines a second for 10 s): the largest backlog, what was
//     dropped, how long the last entries took to be written after the end, and the process's
//     processor time;
//   - 100,000 lines at once with the program's bound on the backlog: what is dropped, and the
//     resident memory before, at its highest and after;
//   - flat out (200,000 lines handed over at once): how many entries a second the record writes.
// The lines are those of the generated race meetings; each result line also hands over its
// decoded result, which the display would list. Run it pinned: taskset -c 2,3 brevane-record-driver
// Options: --rate N (lines per second), --seconds N.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "config/FileLocations.h"
#include "feed/FeedGenerator.h"
#include "intake/ResultParser.h"
#include "platform/ProcessUsage.h"
#include "record/EventRecord.h"
#include "record/RecordFiles.h"
#include "results/ResultStatus.h"
#include "support/TempFolder.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// A received line and, when the display would list it, its decoded result.
struct Received {
    std::string line;
    TagList tags;
    bool listed = false;
};

std::vector<Received> RaceMeetings(std::size_t count) {
    std::vector<Received> received;
    for (std::uint32_t seed = 1; received.size() < count; ++seed) {
        for (FeedLine& line : GenerateLiveRace(seed)) {
            Received& r = received.emplace_back();
            r.line = std::move(line.text);
            std::string kind;
            const int status = ParseResultLine(nullptr, r.line, &r.tags, kind);
            r.listed = kind == "RES" && IsDisplayableStatus(status);
        }
    }
    received.resize(count);
    return received;
}

void HandOver(CEventRecord& record, const Received& r) {
    record.AddLine(r.line);
    if (r.listed) {
        record.OnResultListed(r.tags, 2);
    }
}

std::string Folder(const std::string& home, const char* name) {
    return home + "/" + name;
}

void Steady(const std::string& home, const std::vector<Received>& received, int rate, int seconds) {
    EventRecordOptions options;
    options.folder = Folder(home, "steady");
    CEventRecord record(options);
    record.AddConnected();
    const auto start = Clock::now();
    const double cpuStart = ProcessorSeconds();
    std::size_t next = 0;
    std::size_t largestBacklog = 0;
    std::size_t entries = 0;
    const std::size_t total = static_cast<std::size_t>(rate) * static_cast<std::size_t>(seconds);
    for (int tick = 0; next < total; ++tick) {
        // One millisecond's lines, then wait for the next millisecond.
        const std::size_t due = std::min(total, static_cast<std::size_t>(rate) * (tick + 1) / 1000);
        for (; next < due; ++next) {
            const Received& r = received[next % received.size()];
            HandOver(record, r);
            entries += r.listed ? 2 : 1;
        }
        largestBacklog = std::max(largestBacklog, record.Backlog());

        std::this_thread::sleep_until(start + std::chrono::milliseconds(tick + 1));
    }
    const auto sent = Clock::now();
    const bool written = record.WaitUntilWritten(60s);
    const auto drained = Clock::now();
    const double wall = std::chrono::duration<double>(drained - start).count();
    std::printf("steady %d lines/s for %d s (%zu entries, lines and results): largest backlog %zu, "
                "dropped %lld, last written %.0f ms after the last handed over%s, processor %.0f %% of one "
                "core\n",
                rate, seconds, entries, largestBacklog, static_cast<long long>(record.Dropped()),
                std::chrono::duration<double, std::milli>(drained - sent).count(),
                written ? "" : " (not all)", 100.0 * (ProcessorSeconds() - cpuStart) / wall);
}

void FlatOut(const std::string& home, const std::vector<Received>& received) {
    constexpr std::size_t kLines = 200000;
    EventRecordOptions options;
    options.folder = Folder(home, "flat");
    options.backlogBytes = std::size_t(1) << 30;
    CEventRecord record(options);
    record.AddConnected();
    std::size_t entries = 0;
    const auto start = Clock::now();
    for (std::size_t i = 0; i < kLines; ++i) {
        const Received& r = received[i % received.size()];
        HandOver(record, r);
        entries += r.listed ? 2 : 1;
    }
    const auto handedOver = Clock::now();
    record.WaitUntilWritten(120s);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("flat out: %zu lines (%zu entries) handed over in %.0f ms (%.2f us each), written in %.2f s: "
                "%.0f lines/s, %.0f entries/s\n",
                kLines, entries, std::chrono::duration<double, std::milli>(handedOver - start).count(),
                std::chrono::duration<double, std::micro>(handedOver - start).count() /
                    static_cast<double>(entries),
                seconds, static_cast<double>(kLines) / seconds, static_cast<double>(entries) / seconds);
}

// 100,000 lines at once with the program's own bound on the backlog: what is dropped, and the
// resident memory before, once all is handed over, and after it is written.
void Burst(const std::string& home, const std::vector<Received>& received) {
    constexpr std::size_t kLines = 100000;
    EventRecordOptions options;
    options.folder = Folder(home, "burst");
    CEventRecord record(options);
    record.AddConnected();
    record.WaitUntilWritten(10s);
    const double before = ResidentMegabytes();
    for (std::size_t i = 0; i < kLines; ++i) {
        HandOver(record, received[i % received.size()]);
    }
    const double handedOver = ResidentMegabytes();
    const std::size_t backlog = record.Backlog();
    record.WaitUntilWritten(120s);
    // The memory goes back just after the last write.
    std::this_thread::sleep_for(500ms);
    std::printf("burst: %zu lines at once, the program's bound: backlog %zu entries, dropped %lld; resident "
                "%.1f MB before, %.1f MB once handed over, %.1f MB after written\n",
                kLines, backlog, static_cast<long long>(record.Dropped()), before, handedOver,
                ResidentMegabytes());
}

} // namespace

int main(int argc, char** argv) {
    int rate = 20000;
    int seconds = 10;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) == "--rate") {
            rate = std::max(1, std::atoi(argv[i + 1]));
        } else if (std::string(argv[i]) == "--seconds") {
            seconds = std::max(1, std::atoi(argv[i + 1]));
        }
    }
    const TempFolder folder;
    const std::string& home = folder.Path();
    SetDataFolderOverride(home); // the log
    const std::vector<Received> received = RaceMeetings(40000);
    Steady(home, received, rate, seconds);
    Burst(home, received);
    FlatOut(home, received);
    return 0;
}
