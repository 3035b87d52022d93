// Measures the operator's remote and the speaker's screen in the running program. It starts the
// program in this process with a home of its own, plays the timing software on 127.0.0.1 at 100
// lines a second, and prints, each figure with the machine's load average:
//   - a command from /control (an HTTP POST over loopback, with the key, from the page's origin)
//     until the display window has painted the new screen, p50 and p99 over 200 commands, hold on
//     so the fed results leave the chosen screen alone; beside it, as the reference, the same
//     switch made by the dialog's own call;
//   - with 5,000 competitors on the course: a finish line from its send until the announcer lists
//     the arrival, and the speaker's board built then (what /announcer/board answers).
// Run it pinned on a virtual display:
//   taskset -c 8-11 xvfb-run -a -s "-screen 0 1280x800x24" brevane-remote-driver
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <QApplication>
#include <QEvent>
#include <QTcpSocket>
#include <QTimer>

#include "base/Clock.h"
#include "config/FileLocations.h"
#include "platform/Socket.h"
#include "results/AnnouncerJson.h"
#include "results/InfoModes.h"
#include "support/EnvironmentScope.h"
#include "support/Figures.h"
#include "support/TempFolder.h"
#include "ui/Dlg2ndMon.h"
#include "ui/MainFrame.h"
#include "ui/PavixApp.h"
#include "ui/TrayTexts.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr const char* kKey = "0123456789abcdef0123456789abcdef";
constexpr int kCommands = 200;
constexpr int kOnCourse = 5000;
constexpr int kFinishes = 20;

std::string SplitLine(int bib, const char* distance, const char* time, int status, const char* detector) {
    const std::string number = std::to_string(bib);
    return "RES:1 a\\b\\1\\" + std::string(distance) + "\\FRA\\10KM\\1\\1\\1\\" + number + "\\RUNNER" +
           number + "\\Julien\\M\\SEM\\Senior\\AC Rennes\\" + time + "\\" + detector + "\\" +
           std::to_string(status) + "\n";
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

bool PumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (!condition()) {
        if (Clock::now() >= deadline) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
}

// Notes when the window finished a paint and which screen it showed: the paint is run inside the
// filter so the moment is taken after it.
class CPaintWatch : public QObject {
public:
    explicit CPaintWatch(CDlg2ndMon& window) : m_window(window) { m_window.installEventFilter(this); }

    std::optional<Clock::time_point> PaintedSince(Clock::time_point since, int mode) const {
        if (m_lastMode == mode && m_lastPaint >= since) {
            return m_lastPaint;
        }
        return std::nullopt;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &m_window || event->type() != QEvent::Paint || m_inside) {
            return false;
        }
        m_inside = true;
        QCoreApplication::sendEvent(&m_window, event);
        m_inside = false;
        m_lastPaint = Clock::now();
        m_lastMode = m_window.State().InfoMode();
        return true;
    }

private:
    CDlg2ndMon& m_window;
    bool m_inside = false;
    Clock::time_point m_lastPaint;
    int m_lastMode = 0;
};

class CDriver {
public:
    int Run() {
        const SocketHandle listener = ListenTcp("127.0.0.1", 0);
        const SocketHandle probe = ListenTcp("127.0.0.1", 0);
        m_webPort = LocalPort(probe);
        CloseSocket(probe);
        WriteSettings(LocalPort(listener));
        if (!m_app.InitInstance()) {
            std::fprintf(stderr, "the program did not start\n");
            return 1;
        }
        std::thread accept([&] { m_timing = AcceptClient(listener, 10000); });
        const bool connected = PumpUntil([&] { return m_app.Frame()->IsConnected(); }, 15s);
        accept.join();
        if (!connected || m_timing == kNoSocket || !ConnectRemote()) {
            std::fprintf(stderr, "the program did not connect, or its remote did not answer\n");
            return 1;
        }
        CPaintWatch watch(Window());
        QTimer feed;
        QObject::connect(&feed, &QTimer::timeout,
                         [this] { Send(SplitLine(m_nextBib++, "5.0", "00:20:00", 2, "10")); });
        feed.start(10);
        PumpUntil([] { return false; }, 1s);
        std::printf("start %s\n", Load().c_str());

        Command("{\"token\":\"" + std::string(kKey) + "\",\"command\":\"hold\",\"on\":true}");
        const std::vector<double> remote = MeasureSwitches(watch, [this](int mode) {
            Command("{\"token\":\"" + std::string(kKey) +
                    "\",\"command\":\"show\",\"mode\":" + std::to_string(mode) + "}");
        });
        const std::vector<double> dialog =
            MeasureSwitches(watch, [this](int mode) { Window().State().ChooseInfoMode(mode); });
        std::printf(
            "command until the window painted the new screen, fed at 100 lines/s, %d commands: "
            "from /control p50 %.2f ms, p99 %.2f ms; by the dialog's call p50 %.2f ms, p99 %.2f ms %s\n",
            kCommands, Percentile(remote, 0.5), Percentile(remote, 0.99), Percentile(dialog, 0.5),
            Percentile(dialog, 0.99), Load().c_str());
        feed.stop();

        MeasureAnnouncer();
        m_app.Frame()->OnCommand(ID_TRAY_EXIT);
        PumpUntil([] { return false; }, 100ms);
        CloseSocket(m_timing);
        CloseSocket(listener);
        return 0;
    }

private:
    void WriteSettings(int timingPort) {
        std::ofstream ini(Utf8Path(GetDataFolder() + "/Brevane.ini"));
        ini << "[Connection]\nHost=127.0.0.1\nPort=" << timingPort << "\nReconnectSeconds=1\n"
            << "[Web]\nEnabled=1\nPort=" << m_webPort
            << "\nAddress=127.0.0.1\nRemoteControl=1\nRemoteToken=" << kKey << "\n";
    }

    CDlg2ndMon& Window() { return *m_app.Frame()->DisplayWindow(); }

    void Send(const std::string& lines) { SendAll(m_timing, lines.data(), lines.size()); }

    bool ConnectRemote() {
        m_remote.connectToHost("127.0.0.1", static_cast<quint16>(m_webPort));
        return PumpUntil([&] { return m_remote.state() == QAbstractSocket::ConnectedState; }, 5s);
    }

    // One command on the kept connection, its answer read whole.
    void Command(const std::string& body) {
        const std::string origin = "http://127.0.0.1:" + std::to_string(m_webPort);
        const std::string request =
            "POST /control/command HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(m_webPort) +
            "\r\nOrigin: " + origin +
            "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
            "\r\n\r\n" + body;
        m_remote.write(request.data(), static_cast<qint64>(request.size()));
        m_answer.clear();
        m_pendingAnswer = true;
    }

    bool AnswerRead() {
        m_answer += m_remote.readAll();
        const qsizetype end = m_answer.indexOf("\r\n\r\n");
        const qsizetype length = m_answer.indexOf("Content-Length: ");
        return end >= 0 && length >= 0 &&
               m_answer.size() >= end + 4 + m_answer.mid(length + 16).split('\r').front().toLongLong();
    }

    std::vector<double> MeasureSwitches(const CPaintWatch& watch, const std::function<void(int)>& switchTo) {
        std::vector<double> latencies;
        for (int command = 0; command < kCommands; ++command) {
            const int mode = command % 2 == 0 ? INFO_PODIUM : INFO_RESULTS;
            const Clock::time_point start = Clock::now();
            switchTo(mode);
            std::optional<Clock::time_point> painted;
            PumpUntil([&] { return (painted = watch.PaintedSince(start, mode)).has_value(); }, 5s);
            if (m_pendingAnswer) {
                PumpUntil([&] { return AnswerRead(); }, 5s);
                m_pendingAnswer = false;
            }
            if (painted) {
                latencies.push_back(Ms(*painted - start));
            }
            PumpUntil([] { return false; }, 20ms);
        }
        return latencies;
    }

    void MeasureAnnouncer() {
        const CAnnouncer& announcer = m_app.Frame()->Announcer();
        const int first = m_nextBib;
        std::string lines;
        // The fed results of the first part are on the course already.
        for (size_t i = announcer.OnCourse(); i < static_cast<size_t>(kOnCourse); ++i) {
            lines += SplitLine(m_nextBib++, "5.0", "00:20:00", 2, "10");
        }
        Send(lines);
        PumpUntil([&] { return announcer.OnCourse() >= static_cast<size_t>(kOnCourse); }, 60s);
        std::vector<double> taken;
        std::vector<double> boards;
        for (int finish = 0; finish < kFinishes; ++finish) {
            const int bib = first + finish;
            const Clock::time_point start = Clock::now();
            Send(SplitLine(bib, "10.0", "00:40:00", 3, "20"));
            PumpUntil(
                [&] {
                    const auto newest = announcer.NewestArrivals(1);
                    return !newest.empty() && newest.front()->bib == bib;
                },
                10s);
            taken.push_back(Ms(Clock::now() - start));
            const Clock::time_point built = Clock::now();
            const std::string board = AnnouncerDocument(announcer, MonotonicMs(), {});
            boards.push_back(Ms(Clock::now() - built));
            PumpUntil([] { return false; }, 20ms);
        }
        std::printf(
            "with %zu on the course: a finish line until the announcer lists it p50 %.2f ms, p99 %.2f ms; "
            "the board built then p50 %.3f ms, p99 %.3f ms (%d finishes) %s\n",
            announcer.OnCourse(), Percentile(taken, 0.5), Percentile(taken, 0.99), Percentile(boards, 0.5),
            Percentile(boards, 0.99), kFinishes, Load().c_str());
    }

    CPavixApp m_app;
    SocketHandle m_timing = kNoSocket;
    int m_webPort = 0;
    int m_nextBib = 1;
    QTcpSocket m_remote;
    QByteArray m_answer;
    bool m_pendingAnswer = false;
};

} // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const TempFolder home;
    UseHome(home);
    QApplication application(argc, argv);
    CDriver driver;
    return driver.Run();
}
