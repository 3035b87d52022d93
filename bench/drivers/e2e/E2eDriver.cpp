// Measures the whole program as it runs: start-up, connection thread, queued lines, display state,
// painting. It starts the program in this process with a home of its own, plays the timing
// software on 127.0.0.1 and prints
//   - the time from a line's send to its result standing in the list, at 1,000 lines per second,
//     in rounds with the event record in the line flow and without it,
//   - the longest stall of the event loop while 10,000 lines arrive at once,
//   - the resident memory with 5,000 results listed,
//   - the processor time used with results on screen and no traffic, and on the race clocks screen.
// Run it on a real or virtual display:  xvfb-run -a -s "-screen 0 1920x1080x24" brevane-e2e-driver
// Options: --idle-seconds N (default 20) for each of the two processor-time phases.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include "config/Settings.h"
#include "intake/TagList.h"
#include "platform/Socket.h"
#include "results/InfoModes.h"
#include "ui/Dlg2ndMon.h"
#include "ui/MainFrame.h"
#include "ui/PavixApp.h"
#include "ui/TrayTexts.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Each line carries its own bib, so the list's newest bib tells how far the program got.
std::string ResultLine(int bib) {
    const std::string number = std::to_string(bib);
    return "kq06\\1\\10.0\\FRA\\10KM\\" + number + "\\1\\1\\" + number + "\\RUNNER" + number +
           "\\Julien\\M\\SEM\\Senior\\AC Rennes\\00:31:45\\20\\2\n";
}

// A settings file, a log folder and a single-instance lock of the driver's own.
std::string MakeHome() {
    std::string pattern = (std::filesystem::temp_directory_path() / "brevane-driver-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    std::filesystem::create_directories(pattern + "/data/Ostrel/Brevane");
    std::filesystem::create_directories(pattern + "/run");
    ::chmod((pattern + "/run").c_str(), 0700);
    ::setenv("XDG_DATA_HOME", (pattern + "/data").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (pattern + "/run").c_str(), 1);
    return pattern;
}

// Runs the event loop until the condition holds or the time is up.
bool PumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (!condition()) {
        if (Clock::now() >= deadline) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

void Pump(std::chrono::milliseconds duration) {
    PumpUntil([] { return false; }, duration);
}

double Percentile(std::vector<double> values, double fraction) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

long ResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmRSS:")) {
            return std::atol(line.c_str() + 6);
        }
    }
    return -1;
}

class CDriver {
public:
    explicit CDriver(int idleSeconds) : m_idleSeconds(idleSeconds) {}

    int Run() {
        const SocketHandle listener = ListenTcp("127.0.0.1", 0);
        if (listener == kNoSocket) {
            std::fprintf(stderr, "cannot listen on 127.0.0.1\n");
            return 1;
        }
        WriteSettings(LocalPort(listener));
        if (!m_app.InitInstance()) {
            std::fprintf(stderr, "the program did not start\n");
            return 1;
        }
        std::thread accept([&] { m_client = AcceptClient(listener, 10000); });
        const bool connected = PumpUntil([&] { return m_app.Frame()->IsConnected(); }, 15s);
        accept.join();
        if (!connected || m_client == kNoSocket) {
            std::fprintf(stderr, "the program did not connect\n");
            return 1;
        }
        Pump(500ms); // let the first paints settle

        MeasureLatencyWithAndWithoutRecord();
        MeasureBurst();
        MeasureMemory();
        MeasureIdle("results on screen, no traffic", [] {});
        MeasureIdle("race clocks screen", [&] {
            const std::string races = "NFO:8 10KM\\00:12:30\\5KM\\00:01:10\n";
            SendAll(m_client, races.data(), races.size());
            Pump(200ms);
            Window().State().SetInfoMode(INFO_ALL_RACES);
        });

        m_app.Frame()->OnCommand(ID_TRAY_EXIT);
        Pump(100ms);
        CloseSocket(m_client);
        CloseSocket(listener);
        return 0;
    }

private:
    void WriteSettings(int port) {
        std::ofstream ini(std::string(std::getenv("XDG_DATA_HOME")) + "/Ostrel/Brevane/Brevane.ini");
        ini << "[Connection]\nHost=127.0.0.1\nPort=" << port << "\nReconnectSeconds=1\n";
    }

    CDlg2ndMon& Window() { return *m_app.Frame()->DisplayWindow(); }

    int NewestBib() {
        const CResultList& results = Window().State().Results();
        if (results.Count() == 0 || results.Item(results.Count() - 1) == nullptr) {
            return -1;
        }
        return std::atoi(std::string(FindTagView(*results.Item(results.Count() - 1), "NUMBER")).c_str());
    }

    void ClearList() { m_app.Frame()->OnCommand(ID_TRAY_CLEAR_RESULTS); }

    // Rounds with the event record in the line flow and without it, taken in turn so that both
    // meet the same machine: the median of each one's p99.
    void MeasureLatencyWithAndWithoutRecord() {
        constexpr int kRounds = 3;
        std::vector<double> with;
        std::vector<double> without;
        for (int round = 0; round < kRounds; ++round) {
            m_app.SetRecordAttached(true);
            with.push_back(MeasureLatency("with the record", 1 + 2 * round * kLatencyLines));
            m_app.SetRecordAttached(false);
            without.push_back(MeasureLatency("without the record", 1 + (2 * round + 1) * kLatencyLines));
        }
        m_app.SetRecordAttached(true);
        const double p99With = Percentile(with, 0.5);
        const double p99Without = Percentile(without, 0.5);
        std::printf(
            "send to list p99, median of %d rounds: %.2f ms with the record, %.2f ms without (%+.1f %%)\n",
            kRounds, p99With, p99Without, 100.0 * (p99With - p99Without) / p99Without);
    }

    static constexpr int kLatencyLines = 3000;

    // The p99 of one round.
    double MeasureLatency(const char* what, int firstBib) {
        constexpr int kLines = kLatencyLines;
        std::vector<Clock::time_point> sentAt(kLines);
        std::atomic<int> sent{0};
        std::thread sender([&] {
            const auto start = Clock::now();
            for (int i = 0; i < kLines; ++i) {
                std::this_thread::sleep_until(start + std::chrono::microseconds(1000 * i));
                const std::string line = ResultLine(firstBib + i);
                sentAt[static_cast<std::size_t>(i)] = Clock::now();
                sent.store(i + 1, std::memory_order_release);
                SendAll(m_client, line.data(), line.size());
            }
        });
        std::vector<double> latencies;
        int seen = firstBib - 1;
        // An idle-time timer looks at the list as often as the event loop allows.
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            const int newest = NewestBib();
            const auto now = Clock::now();
            for (int bib = seen + 1; bib <= newest; ++bib) {
                const int index = bib - firstBib;
                if (index < sent.load(std::memory_order_acquire)) {
                    latencies.push_back(
                        std::chrono::duration<double, std::milli>(now - sentAt[index]).count());
                }
            }
            seen = std::max(seen, newest);
        });
        watch.start(0);
        PumpUntil([&] { return seen >= firstBib + kLines - 1; }, 30s);
        watch.stop();
        sender.join();
        std::printf("send to list at 1,000 lines/s (%zu lines), %s: p50 %.2f ms, p99 %.2f ms, max %.2f ms\n",
                    latencies.size(), what, Percentile(latencies, 0.5), Percentile(latencies, 0.99),
                    Percentile(latencies, 1.0));
        ClearList();
        Pump(200ms);
        return Percentile(latencies, 0.99);
    }

    void MeasureBurst() {
        constexpr int kLines = 10000;
        constexpr int kFirstBib = 100000;
        std::string burst;
        for (int i = 0; i < kLines; ++i) {
            burst += ResultLine(kFirstBib + i);
        }
        // A 1 ms timer ticks whenever the event loop gets round to it: the widest gap between two
        // ticks is the longest time the user interface did not answer.
        QTimer tick;
        tick.setTimerType(Qt::PreciseTimer);
        QElapsedTimer sinceTick;
        qint64 longestGap = 0;
        QObject::connect(&tick, &QTimer::timeout, [&] {
            longestGap = std::max(longestGap, sinceTick.nsecsElapsed());
            sinceTick.restart();
        });
        tick.start(1);
        sinceTick.start();
        const auto start = Clock::now();
        std::thread sender([&] { SendAll(m_client, burst.data(), burst.size()); });
        const bool done = PumpUntil([&] { return NewestBib() == kFirstBib + kLines - 1; }, 60s);
        const double drainMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        Pump(100ms);
        tick.stop();
        sender.join();
        std::printf("burst of %d lines: longest event-loop stall %.1f ms, all listed after %.0f ms%s\n",
                    kLines, static_cast<double>(longestGap) / 1e6, drainMs, done ? "" : " (not all arrived)");
        ClearList();
        Pump(200ms);
    }

    void MeasureMemory() {
        constexpr int kLines = 5000;
        constexpr int kFirstBib = 300000;
        std::string lines;
        for (int i = 0; i < kLines; ++i) {
            lines += ResultLine(kFirstBib + i);
        }
        SendAll(m_client, lines.data(), lines.size());
        PumpUntil([&] { return NewestBib() == kFirstBib + kLines - 1; }, 60s);
        Pump(500ms);
        std::printf("resident memory with %d results listed: %.1f MB\n", Window().State().Results().Count(),
                    static_cast<double>(ResidentKilobytes()) / 1024);
    }

    void MeasureIdle(const char* what, const std::function<void()>& prepare) {
        prepare();
        Pump(1s);
        const double cpuBefore = CpuSeconds();
        const auto wallBefore = Clock::now();
        QTimer end;
        end.setSingleShot(true);
        QObject::connect(&end, &QTimer::timeout, [] { QCoreApplication::exit(0); });
        end.start(m_idleSeconds * 1000);
        QCoreApplication::exec();
        const double wall = std::chrono::duration<double>(Clock::now() - wallBefore).count();
        const double cpu = CpuSeconds() - cpuBefore;
        std::printf("processor time, %s: %.2f %% of one core over %.0f s\n", what, 100.0 * cpu / wall, wall);
    }

    int m_idleSeconds;
    CPavixApp m_app;
    SocketHandle m_client = kNoSocket;
};

} // namespace

int main(int argc, char** argv) {
    int idleSeconds = 20;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) == "--idle-seconds") {
            idleSeconds = std::max(1, std::atoi(argv[i + 1]));
        }
    }
    const std::string home = MakeHome();
    int status = 0;
    {
        QApplication application(argc, argv);
        CDriver driver(idleSeconds);
        status = driver.Run();
    }
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    return status;
}
