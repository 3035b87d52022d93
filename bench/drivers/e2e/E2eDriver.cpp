// Measures the whole program as it runs: start-up, connection thread, queued lines, display state,
// painting. It starts the program in this process with a home of its own, plays the timing
// software on 127.0.0.1 and prints, each figure with the machine's load average beside it:
//   - the time from a line's send to its result standing in the list, at 1,000 lines per second
//     with the window painting, in rounds with the event record in the line flow and without it;
//   - a burst of 10,000 lines at once: when the last is listed, from the first byte and from the
//     last byte sent, and the longest stall of the event loop meanwhile;
//   - a new screen of lines never drawn, painted at 1080p with 10 lines and at 4K with 20;
//   - 100,000 lines at once, at log level 0 and at 100: lines per second through the whole
//     program, and the resident memory before, at its highest and after;
//   - a keystroke in the display settings' Text field until the window has painted the new
//     layout, with 5 and with 10 lines;
//   - the resident memory with 5,000 results listed;
//   - the processor time used with results on screen and no traffic, and on the race clocks screen.
// Run it pinned on a virtual display large enough for the 4K window:
//   taskset -c 8-11 xvfb-run -a -s "-screen 0 3840x2160x24" brevane-e2e-driver
// Options: --idle-seconds N (default 20) for each of the two processor-time phases; --web-pages N
// (default 0) turns the browser display on and keeps N pages open on it while everything is
// measured (bench/drivers/web/idle_pages.py), so the window's figures compare with and without;
// --pages-cpus LIST pins those pages' process (taskset) away from the program's processors;
// --relay URL (and --relay-token TOKEN) alternates the send-to-list rounds with publishing to that
// relay on and off instead of the record in and out of the line flow (the web display is then
// on); --latency-only stops after those rounds; --soak-minutes N runs only a soak instead: 2,000
// lines per second for N minutes with the record on (and the pages, with --web-pages), the list
// cleared every 10,000 lines as at the end of a race, the resident memory printed each minute.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include "base/Windows1252.h"
#include "config/FileLocations.h"
#include "config/IniStore.h"
#include "config/Log.h"
#include "config/Settings.h"
#include "intake/TagList.h"
#include "platform/ProcessUsage.h"
#include "platform/Socket.h"
#include "record/EventRecord.h"
#include "results/InfoModes.h"
#include "support/EnvironmentScope.h"
#include "support/Figures.h"
#include "support/TempFolder.h"
#include "ui/Dlg2ndMon.h"
#include "ui/Dlg2ndMonConfig.h"
#include "ui/MainFrame.h"
#include "ui/PavixApp.h"
#include "ui/TrayTexts.h"
#include "ui/WebDisplay.h"
#include "web/RelayPublisher.h"
#include "web/WebServer.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Each line carries its own bib, so the list's newest bib tells how far the program got.
std::string ResultLine(int bib) {
    const std::string number = std::to_string(bib);
    return "kq06\\1\\10.0\\FRA\\10KM\\" + number + "\\1\\1\\" + number + "\\RUNNER" + number +
           "\\Julien\\M\\SEM\\Senior\\AC Rennes\\00:31:45\\20\\2\n";
}

// A settings file, a log folder and (on Linux) a single-instance lock of the driver's own.
void UseHome(const TempFolder& home) {
    std::filesystem::create_directories(Utf8Path(home.File("data/Ostrel/Brevane")));
    std::filesystem::create_directories(Utf8Path(home.File("run")));
    SetEnvironment("XDG_DATA_HOME", home.File("data"));
    SetEnvironment("XDG_RUNTIME_DIR", home.File("run"));
    // Windows keeps an installed program's data in the machine's folder: the driver's is its own.
    SetDataFolderOverride(home.File("data/Ostrel/Brevane"));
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

// A record of the kind the display lists, with its own bib and name.
std::unique_ptr<TagList> NewRecord(int bib) {
    auto tags = std::make_unique<TagList>();
    tags->Append("NUMBER", std::to_string(bib));
    tags->Append("LASTNAME", "RUNNER" + std::to_string(bib));
    tags->Append("IFIRSTNAME", "J.");
    tags->Append("TEAM", "AC Rivi\xE8re " + std::to_string(bib % 97));
    tags->Append("SCLT-GAL", std::to_string(bib % 900 + 1) + "e");
    tags->Append("SCLT-CAT", std::to_string(bib % 300 + 1) + "e");
    tags->Append("CAT", "SEM");
    tags->Append("SEX", bib % 3 == 0 ? "F" : "M");
    tags->Append("SCLT-SEX", std::to_string(bib % 400 + 1) + "e");
    tags->Append("DIST", "10");
    tags->Append("TIME", "0:3" + std::to_string(bib % 10) + ":" + std::to_string(10 + bib % 50));
    return tags;
}

struct DriverOptions {
    int idleSeconds = 20;
    int webPages = 0;
    std::string pagesCpus;
    std::string relayUrl;
    std::string relayToken;
    bool latencyOnly = false;
    int soakMinutes = 0;
};

class CDriver {
public:
    explicit CDriver(DriverOptions options)
        : m_idleSeconds(options.idleSeconds), m_webPages(options.webPages),
          m_pagesCpus(std::move(options.pagesCpus)), m_relayUrl(std::move(options.relayUrl)),
          m_relayToken(std::move(options.relayToken)), m_latencyOnly(options.latencyOnly),
          m_soakMinutes(options.soakMinutes) {}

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
        if (m_webPages > 0 && !OpenPages()) {
            std::fprintf(stderr, "the pages did not open\n");
            return 1;
        }
        Pump(500ms); // let the first paints settle
        std::printf("start %s\n", Load().c_str());
        if (m_soakMinutes > 0) {
            Soak();
            return Exit(listener);
        }

        if (m_relayUrl.empty()) {
            MeasureLatencyAlternating("the record", [&](bool with) { m_app.SetRecordAttached(with); });
        } else {
            MeasureLatencyAlternating("publishing to the relay", [&](bool with) { SetRelay(with); });
        }
        if (m_latencyOnly) {
            return Exit(listener);
        }
        MeasureBurst();
        MeasureMemory();
        MeasureIdle("results on screen, no traffic", [] {});
        MeasureIdle("race clocks screen", [&] {
            const std::string races = "NFO:8 10KM\\00:12:30\\5KM\\00:01:10\n";
            SendAll(m_client, races.data(), races.size());
            Pump(200ms);
            Window().State().SetInfoMode(INFO_ALL_RACES);
        });
        Window().State().SetInfoMode(INFO_RESULTS);
        ClearList();
        // The large windows come after the memory figure, which they would raise.
        MeasureNewScreens();
        MeasureKeystrokes();
        // Without the record first: its backlog, once grown, stays in the process's heap.
        MeasureSustained(0, Record::Detached);
        MeasureSustained(0, Record::Attached);
        MeasureSustained(100, Record::Attached);

        return Exit(listener);
    }

private:
    int Exit(SocketHandle listener) {
        if (m_pages) {
            pclose(m_pages);
        }
        m_app.Frame()->OnCommand(ID_TRAY_EXIT);
        Pump(100ms);
        CloseSocket(m_client);
        CloseSocket(listener);
        return 0;
    }

    void SetRelay(bool on) {
        CWebServer* server = m_app.Frame()->WebDisplay()->Server();
        if (!on) {
            server->StopRelay();
            return;
        }
        CRelayPublisher::Options options;
        options.url = QUrl(QString::fromStdString(m_relayUrl));
        options.token = QByteArray::fromStdString(m_relayToken);
        server->StartRelay(options);
    }

    void WriteSettings(int port) {
        std::ofstream ini(std::string(std::getenv("XDG_DATA_HOME")) + "/Ostrel/Brevane/Brevane.ini");
        ini << "[Connection]\nHost=127.0.0.1\nPort=" << port << "\nReconnectSeconds=1\n";
        if (m_webPages > 0 || !m_relayUrl.empty()) {
            const SocketHandle probe = ListenTcp("127.0.0.1", 0);
            m_webPort = LocalPort(probe);
            CloseSocket(probe);
            ini << "[Web]\nEnabled=1\nPort=" << m_webPort << "\nAddress=127.0.0.1\n";
        }
    }

    // The pages live in a process of their own, which ends when its standard input closes.
    bool OpenPages() {
        const std::string pin = m_pagesCpus.empty() ? "" : "taskset -c " + m_pagesCpus + " ";
        const std::string command =
            pin + "/usr/bin/python3 " BREVANE_SOURCE_DIR "/bench/drivers/web/idle_pages.py " +
            std::to_string(m_webPort) + " " + std::to_string(m_webPages);
        m_pages = popen(command.c_str(), "w");
        CWebServer* server = m_app.Frame()->WebDisplay()->Server();
        return m_pages && server && PumpUntil([&] { return server->Views().Pages() == m_webPages; }, 60s);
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

    // In the settings file too, which the window reads again every 5 s.
    void SetLogLevel(int level) {
        WriteIniInt(SettingsKeys::kSettings, SettingsKeys::kLogLevel, level);
        ::SetLogLevel(level);
    }

    static std::uintmax_t LogBytes() {
        std::error_code error;
        const std::uintmax_t bytes = std::filesystem::file_size(GetLogFilePath(), error);
        return error ? 0 : bytes;
    }

    // The window's configuration with `lines` rows, at a size of its own.
    void Layout(int lines, int width, int height) {
        C2ndMonConfig config = Window().AppliedConfig();
        config.m_lines = lines;
        Window().ApplyDisplayConfig(config);
        Window().resize(width, height);
        Pump(300ms);
    }

    // Rounds with something on (the event record in the line flow, publishing to the relay) and
    // off, taken in turn so that both meet the same machine: the median of each one's figures.
    void MeasureLatencyAlternating(const char* what, const std::function<void(bool)>& set) {
        constexpr int kRounds = 3;
        std::vector<double> p50[2];
        std::vector<double> p99[2];
        std::vector<double> max[2];
        for (int round = 0; round < kRounds; ++round) {
            for (int with = 1; with >= 0; --with) {
                set(with != 0);
                Pump(300ms);
                const std::vector<double> latencies = MeasureLatency(m_nextBib);
                m_nextBib += kLatencyLines;
                p50[with].push_back(Percentile(latencies, 0.5));
                p99[with].push_back(Percentile(latencies, 0.99));
                max[with].push_back(Percentile(latencies, 1.0));
            }
        }
        set(true);
        for (int with = 1; with >= 0; --with) {
            std::printf("send to list at 1,000 lines/s, window painting, %s %s, median of %d rounds "
                        "of %d lines: p50 %.2f ms, p99 %.2f ms, max %.2f ms %s\n",
                        with ? "with" : "without", what, kRounds, kLatencyLines, Percentile(p50[with], 0.5),
                        Percentile(p99[with], 0.5), Percentile(max[with], 0.5), Load().c_str());
        }
    }

    static constexpr int kLatencyLines = 3000;

    // Each line's time from its send to its result in the list.
    std::vector<double> MeasureLatency(int firstBib) {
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
                    latencies.push_back(Ms(now - sentAt[static_cast<std::size_t>(index)]));
                }
            }
            seen = std::max(seen, newest);
        });
        watch.start(0);
        PumpUntil([&] { return seen >= firstBib + kLines - 1; }, 30s);
        watch.stop();
        sender.join();
        ClearList();
        Pump(200ms);
        return latencies;
    }

    struct BurstFigures {
        double fromFirstByteMs = 0;
        double fromLastByteMs = 0;
        double longestStallMs = 0;
        double residentBeforeMb = 0;
        double residentPeakMb = 0;
        double residentAfterMb = 0;
        bool complete = false;
    };

    // `count` lines sent at once, watched until the last is listed.
    BurstFigures Burst(int count) {
        const int firstBib = m_nextBib;
        m_nextBib += count;
        std::string burst;
        for (int i = 0; i < count; ++i) {
            burst += ResultLine(firstBib + i);
        }
        BurstFigures figures;
        figures.residentBeforeMb = ResidentMegabytes();
        figures.residentPeakMb = figures.residentBeforeMb;
        // A 1 ms timer ticks whenever the event loop gets round to it: the widest gap between two
        // ticks is the longest time the user interface did not answer.
        QTimer tick;
        tick.setTimerType(Qt::PreciseTimer);
        QElapsedTimer sinceTick;
        qint64 longestGap = 0;
        int ticks = 0;
        QObject::connect(&tick, &QTimer::timeout, [&] {
            longestGap = std::max(longestGap, sinceTick.nsecsElapsed());
            sinceTick.restart();
            if (++ticks % 16 == 0) {
                figures.residentPeakMb = std::max(figures.residentPeakMb, ResidentMegabytes());
            }
        });
        tick.start(1);
        sinceTick.start();
        std::atomic<Clock::rep> lastByte{0};
        const auto start = Clock::now();
        std::thread sender([&] {
            SendAll(m_client, burst.data(), burst.size());
            lastByte = Clock::now().time_since_epoch().count();
        });
        const int last = firstBib + count - 1;
        figures.complete = PumpUntil([&] { return NewestBib() == last; }, 120s);
        const auto listed = Clock::now();
        Pump(100ms);
        tick.stop();
        sender.join();
        figures.fromFirstByteMs = Ms(listed - start);
        figures.fromLastByteMs = Ms(listed - Clock::time_point(Clock::duration(lastByte.load())));
        figures.longestStallMs = static_cast<double>(longestGap) / 1e6;
        figures.residentAfterMb = ResidentMegabytes();
        ClearList();
        Pump(200ms);
        return figures;
    }

    // The longest stall over a while without traffic: what the machine alone does to the event
    // loop, the floor under the burst's figure.
    double QuietStallMs(std::chrono::milliseconds duration) {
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
        Pump(duration);
        return static_cast<double>(longestGap) / 1e6;
    }

    void MeasureBurst() {
        constexpr int kRounds = 3;
        constexpr int kLines = 10000;
        std::vector<double> quiet;
        for (int round = 0; round < kRounds; ++round) {
            quiet.push_back(QuietStallMs(300ms));
        }
        std::vector<double> fromFirst;
        std::vector<double> fromLast;
        std::vector<double> stall;
        bool complete = true;
        for (int round = 0; round < kRounds; ++round) {
            const BurstFigures figures = Burst(kLines);
            fromFirst.push_back(figures.fromFirstByteMs);
            fromLast.push_back(figures.fromLastByteMs);
            stall.push_back(figures.longestStallMs);
            complete = complete && figures.complete;
        }
        std::printf("burst of %d lines, median of %d: all listed %.0f ms after the first byte, %.0f ms after "
                    "the last byte sent; longest event-loop stall %.1f ms (%.1f ms in as long without "
                    "traffic)%s %s\n",
                    kLines, kRounds, Percentile(fromFirst, 0.5), Percentile(fromLast, 0.5),
                    Percentile(stall, 0.5), Percentile(quiet, 0.5), complete ? "" : " (not all arrived)",
                    Load().c_str());
    }

    // A screen of lines never drawn, then the paint that shows it, including the copy to the
    // display server: the median of 21 screens. Beside it the same screen painted again, the cost
    // of any frame of that size.
    void MeasureNewScreen(const char* name, int width, int height, int lines) {
        Layout(lines, width, height);
        std::vector<double> paints;
        std::vector<double> again;
        for (int round = 0; round < 21; ++round) {
            for (int i = 0; i < lines; ++i) {
                Window().State().AddTagList(NewRecord(m_nextBib++));
            }
            auto start = Clock::now();
            Window().repaint();
            paints.push_back(Ms(Clock::now() - start));
            start = Clock::now();
            Window().repaint();
            again.push_back(Ms(Clock::now() - start));
        }
        std::printf(
            "new screen of never-drawn lines, %s with %d lines: median %.2f ms, max %.2f ms; the same "
            "screen again %.2f ms %s\n",
            name, lines, Percentile(paints, 0.5), Percentile(paints, 1.0), Percentile(again, 0.5),
            Load().c_str());
        ClearList();
    }

    void MeasureNewScreens() {
        const QSize reduced = Window().size();
        const int lines = Window().AppliedConfig().m_lines;
        MeasureNewScreen("1920x1080", 1920, 1080, 10);
        MeasureNewScreen("3840x2160", 3840, 2160, 20);
        Layout(lines, reduced.width(), reduced.height());
    }

    enum class Record {
        Attached,
        Detached,
    };

    // 100,000 lines at once through the whole program: lines per second until the last is
    // listed, and the memory around it. The event record keeps a backlog of its own (up to
    // 100,000 entries) while it writes, so the memory is measured without it as well.
    void MeasureSustained(int logLevel, Record record) {
        constexpr int kLines = 100000;
        SetLogLevel(logLevel);
        m_app.SetRecordAttached(record == Record::Attached);
        const std::uintmax_t logBefore = LogBytes();
        const BurstFigures figures = Burst(kLines);
        const double logMb = static_cast<double>(LogBytes() - logBefore) / (1024 * 1024);
        // The record writes on after the display has listed everything: the memory it took is
        // seen once it is done.
        const auto listed = Clock::now();
        const bool written = m_app.Record() && m_app.Record()->WaitUntilWritten(60s);
        const double writtenMs = Ms(Clock::now() - listed);
        Pump(500ms);
        const double residentWritten = ResidentMegabytes();
        m_app.SetRecordAttached(true);
        SetLogLevel(0);
        std::printf(
            "%d lines at once, log level %d (%.1f MB logged), %s the record: %.0f lines/s, all listed "
            "%.0f ms after the first byte%s; resident %.1f MB before, %.1f MB at most, %.1f MB after, "
            "%.1f MB once the record had written everything (%.0f ms later%s) %s\n",
            kLines, logLevel, logMb, record == Record::Attached ? "with" : "without",
            kLines / (figures.fromFirstByteMs / 1000), figures.fromFirstByteMs,
            figures.complete ? "" : " (not all arrived)", figures.residentBeforeMb, figures.residentPeakMb,
            figures.residentAfterMb, residentWritten, writtenMs, written ? "" : ", not all", Load().c_str());
        Pump(1s);
    }

    static void Type(QWidget* field, Qt::Key key, const QString& text) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(field, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(field, &release);
    }

    // Keystrokes in the Text field of the display settings, each until the window has painted
    // the new layout (1080p, the screen filled with results).
    void MeasureKeystrokes(int lines) {
        const QSize reduced = Window().size();
        const int reducedLines = Window().AppliedConfig().m_lines;
        Layout(lines, 1920, 1080);
        for (int i = 0; i < lines; ++i) {
            Window().State().AddTagList(NewRecord(m_nextBib++));
        }
        // A dialog opened on the layout now applied, as the operator opens it.
        CDlg2ndMonConfig dialog(Window().AppliedConfig());
        dialog.LinkDisplayWindow(&Window());
        dialog.show();
        auto* text = dialog.findChild<QLineEdit*>("edit1047");
        text->setFocus();
        text->end(false);
        Pump(300ms);
        Window().repaint();
        std::vector<double> rounds;
        for (int round = 0; round < 41; ++round) {
            const auto start = Clock::now();
            // Typing and erasing in turn keeps the template's length.
            if (round % 2 == 0) {
                Type(text, Qt::Key_X, "x");
            } else {
                Type(text, Qt::Key_Backspace, {});
            }
            Window().repaint();
            rounds.push_back(Ms(Clock::now() - start));
        }
        const bool followed = Window().AppliedConfig().Position(LinePosition::TopLeft).m_format ==
                              Utf8ToCp1252(text->text().toStdString());
        std::printf("keystroke in the display settings to the window painted, 1920x1080 with %d "
                    "lines: median "
                    "%.2f ms, max %.2f ms%s %s\n",
                    lines, Percentile(rounds, 0.5), Percentile(rounds, 1.0),
                    followed ? "" : " (the window did not follow)", Load().c_str());
        dialog.hide();
        ClearList();
        Layout(reducedLines, reduced.width(), reduced.height());
    }

    void MeasureKeystrokes() {
        MeasureKeystrokes(5);
        MeasureKeystrokes(10);
    }

    void MeasureMemory() {
        constexpr int kLines = 5000;
        const int firstBib = m_nextBib;
        m_nextBib += kLines;
        std::string lines;
        for (int i = 0; i < kLines; ++i) {
            lines += ResultLine(firstBib + i);
        }
        SendAll(m_client, lines.data(), lines.size());
        PumpUntil([&] { return NewestBib() == firstBib + kLines - 1; }, 60s);
        Pump(500ms);
        std::printf("resident memory with %d results listed: %.1f MB %s\n",
                    Window().State().Results().Count(), ResidentMegabytes(), Load().c_str());
    }

    // Lines at a steady rate for a long while: the memory must stay flat as races come and go.
    void Soak() {
        constexpr int kLinesPerSecond = 2000;
        constexpr int kLinesPerRace = 10000;
        m_app.SetRecordAttached(true);
        std::atomic<bool> done{false};
        const int firstBib = m_nextBib;
        std::thread sender([&] {
            const auto start = Clock::now();
            for (int i = 0; !done.load(); ++i) {
                std::this_thread::sleep_until(start +
                                              std::chrono::microseconds(1000000LL * i / kLinesPerSecond));
                std::string line = ResultLine(firstBib + i);
                if ((i + 1) % kLinesPerRace == 0) {
                    line += "CLR\n";
                }
                SendAll(m_client, line.data(), line.size());
            }
        });
        std::vector<double> resident;
        for (int minute = 1; minute <= m_soakMinutes; ++minute) {
            Pump(60s);
            resident.push_back(ResidentMegabytes());
            std::printf("soak at %d lines/s, record on, %d pages, minute %d: resident %.1f MB, %d results "
                        "listed %s\n",
                        kLinesPerSecond, m_webPages, minute, resident.back(),
                        Window().State().Results().Count(), Load().c_str());
        }
        done = true;
        sender.join();
        std::printf("soak: resident %.1f MB after the first minute, %.1f MB at most, %.1f MB at the end\n",
                    resident.front(), *std::max_element(resident.begin(), resident.end()), resident.back());
    }

    void MeasureIdle(const char* what, const std::function<void()>& prepare) {
        prepare();
        Pump(1s);
        const double cpuBefore = ProcessorSeconds();
        const auto wallBefore = Clock::now();
        QTimer end;
        end.setSingleShot(true);
        QObject::connect(&end, &QTimer::timeout, [] { QCoreApplication::exit(0); });
        end.start(m_idleSeconds * 1000);
        QCoreApplication::exec();
        const double wall = std::chrono::duration<double>(Clock::now() - wallBefore).count();
        const double cpu = ProcessorSeconds() - cpuBefore;
        std::printf("processor time, %s: %.2f %% of one core over %.0f s %s\n", what, 100.0 * cpu / wall,
                    wall, Load().c_str());
    }

    int m_idleSeconds;
    int m_webPages;
    std::string m_pagesCpus;
    std::string m_relayUrl;
    std::string m_relayToken;
    bool m_latencyOnly;
    int m_soakMinutes;
    int m_webPort = 0;
    FILE* m_pages = nullptr;
    CPavixApp m_app;
    SocketHandle m_client = kNoSocket;
    // Every line and record the driver makes has a bib of its own.
    int m_nextBib = 1;
};

} // namespace

int main(int argc, char** argv) {
    DriverOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : "";
        if (option == "--idle-seconds") {
            options.idleSeconds = std::max(1, std::atoi(value));
        } else if (option == "--web-pages") {
            options.webPages = std::max(0, std::atoi(value));
        } else if (option == "--pages-cpus") {
            options.pagesCpus = value;
        } else if (option == "--relay") {
            options.relayUrl = value;
        } else if (option == "--relay-token") {
            options.relayToken = value;
        } else if (option == "--latency-only") {
            options.latencyOnly = true;
        } else if (option == "--soak-minutes") {
            options.soakMinutes = std::max(0, std::atoi(value));
        }
    }
    // Each figure as soon as it is known, also into a pipe.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const TempFolder home;
    UseHome(home);
    QApplication application(argc, argv);
    CDriver driver(options);
    return driver.Run();
}
