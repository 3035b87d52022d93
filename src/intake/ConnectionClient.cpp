// The connection thread: connects to the timing software, frames its lines and hands them on.
#include "intake/ConnectionClient.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "config/Log.h"
#include "config/Settings.h"
#include "intake/LineKinds.h"

// What one connection thread shares with its client. The thread holds it too, so it outlives a
// stop that stopped waiting.
struct ConnectionRun {
    ConnectionRun(CProgramSettings& programSettings, CConnectionSink* firstSink, CLineGate* firstGate)
        : settings(programSettings), sink(firstSink), gate(firstGate) {}

    // Read before each attempt and while waiting between attempts, never after a stop.
    CProgramSettings& settings;
    std::atomic<bool> stop{false};
    std::mutex
        mutex; // guards sink, gate, socket and ended, and orders every post before a stop or a new sink
    CConnectionSink* sink;
    CLineGate* gate;
    std::condition_variable changed;
    SocketHandle socket = kNoSocket;
    bool ended = false;
};

namespace {

using namespace std::chrono_literals;

constexpr std::size_t kReceiveBlockBytes = 64 * 1024;
constexpr auto kWaitStep = 250ms;
// How long a stop waits for the thread before leaving it to end on its own.
constexpr auto kStopWait = 900ms;

// Hands something to the sink unless a stop came first.
template <typename Post> void PostUnlessStopped(ConnectionRun& run, Post post) {
    std::lock_guard lock(run.mutex);
    if (!run.stop && run.sink) {
        post(*run.sink);
    }
}

void PostState(ConnectionRun& run, ConnectionState state) {
    PostUnlessStopped(run, [state](CConnectionSink& sink) { sink.PostConnectionState(state); });
}

// Sleeps up to one step; false when the stop came.
bool WaitStep(ConnectionRun& run) {
    std::unique_lock lock(run.mutex);
    return !run.changed.wait_for(lock, kWaitStep, [&run] { return run.stop.load(); });
}

// The wait between attempts: reconnect seconds times four steps of 250 ms, the count re-read
// before every step, ended by a new host or port or a stop.
void WaitBeforeRetry(ConnectionRun& run, const std::string& host, int port) {
    for (std::int64_t step = 0;; ++step) {
        const SettingsValues now = run.settings.Values();
        // In 64 bits: four steps per second of a hand-edited period may not fit in an int.
        if (step >= std::int64_t{now.reconnectSeconds} * 4 || now.host != host || now.port != port) {
            return;
        }
        if (!WaitStep(run)) {
            return;
        }
    }
}

SocketHandle ConnectWithRetry(ConnectionRun& run) {
    for (;;) {
        const SettingsValues settings = run.settings.Values();
        PostState(run, CONNECTION_CONNECTING);
        const int timeout = run.settings.ReadTimeoutConnectSeconds();
        const SocketHandle socket = ConnectOnce(settings.host, settings.port, timeout, run.stop);
        if (socket != kNoSocket) {
            return socket;
        }
        PostState(run, CONNECTION_NOT_CONNECTED);
        if (run.stop) {
            return kNoSocket;
        }
        WaitBeforeRetry(run, settings.host, settings.port);
        if (run.stop) {
            return kNoSocket;
        }
    }
}

// Makes the socket the one a stop shuts down; false (socket closed) when the stop came first.
bool PublishSocket(ConnectionRun& run, SocketHandle socket) {
    std::lock_guard lock(run.mutex);
    if (run.stop) {
        CloseSocket(socket);
        return false;
    }
    run.socket = socket;
    return true;
}

void CloseRunSocket(ConnectionRun& run) {
    std::lock_guard lock(run.mutex);
    CloseSocket(run.socket);
    run.socket = kNoSocket;
}

// Hands a line over, once the gate has room, unless a stop came first. While it waits the socket
// is not read.
void PostLineWhenRoom(ConnectionRun& run, std::string& line) {
    std::unique_lock lock(run.mutex);
    run.changed.wait(lock, [&run] { return run.stop || !run.sink || !run.gate || run.gate->HasRoom(); });
    if (!run.stop && run.sink) {
        const WindowMessage message = LineMessage(line);
        run.sink->PostLine(message, std::move(line));
    }
}

// Reads and posts lines until the connection ends, the peer asks to end it, or a stop.
void ReadLines(ConnectionRun& run, SocketHandle socket) {
    CLineReader reader(socket);
    std::string line;
    while (reader.ReadLine(line) == ReadStatus::Line) {
        PostLineWhenRoom(run, line);
    }
}

void ConnectionThread(std::shared_ptr<ConnectionRun> run) {
    while (!run->stop) {
        const SocketHandle socket = ConnectWithRetry(*run);
        if (socket == kNoSocket || !PublishSocket(*run, socket)) {
            break;
        }
        PostState(*run, CONNECTION_CONNECTED);
        ReadLines(*run, socket);
        CloseRunSocket(*run);
    }
    std::lock_guard lock(run->mutex);
    run->ended = true;
    run->changed.notify_all();
}

} // namespace

WindowMessage LineMessage(std::string_view line) {
    return IsInformationLine(line) ? WM_INFO_LINE : WM_RESULT_LINE;
}

CConnectionClient::CConnectionClient(CProgramSettings& settings) : m_settings(settings) {}

CConnectionClient::~CConnectionClient() {
    Stop();
}

void CConnectionClient::SetCurrentRun(std::shared_ptr<ConnectionRun> run) {
    std::lock_guard lock(m_currentMutex);
    m_current = std::move(run);
}

void CConnectionClient::SetSink(CConnectionSink* sink) {
    std::lock_guard lock(m_mutex);
    m_sink = sink;
    if (m_run) {
        std::lock_guard runLock(m_run->mutex);
        m_run->sink = sink;
        m_run->changed.notify_all();
    }
}

void CConnectionClient::SetGate(CLineGate* gate) {
    std::lock_guard lock(m_mutex);
    m_gate = gate;
    if (m_run) {
        std::lock_guard runLock(m_run->mutex);
        m_run->gate = gate;
        m_run->changed.notify_all();
    }
}

void CConnectionClient::RoomMade() {
    std::shared_ptr<ConnectionRun> run;
    {
        std::lock_guard lock(m_currentMutex);
        run = m_current;
    }
    if (run) {
        // Under the lock, so that a thread about to wait has either seen the room or is waiting.
        std::lock_guard lock(run->mutex);
        run->changed.notify_all();
    }
}

bool CConnectionClient::Start() {
    std::lock_guard lock(m_mutex);
    if (m_run) {
        return false;
    }
    m_run = std::make_shared<ConnectionRun>(m_settings, m_sink, m_gate);
    SetCurrentRun(m_run);
    m_thread = std::thread(ConnectionThread, m_run);
    return true;
}

void CConnectionClient::Stop() {
    std::lock_guard lock(m_mutex);
    if (!m_run) {
        return;
    }
    ConnectionRun& run = *m_run;
    bool ended = false;
    {
        std::unique_lock runLock(run.mutex);
        run.stop = true;
        if (run.socket != kNoSocket) {
            // Wakes the blocked receive; the thread closes the socket itself.
            ShutdownSocket(run.socket);
        }
        run.changed.notify_all();
        ended = run.changed.wait_for(runLock, kStopWait, [&run] { return run.ended; });
    }
    if (ended) {
        m_thread.join();
    } else {
        m_thread.detach();
    }
    SetCurrentRun(nullptr);
    m_run.reset();
}

bool CConnectionClient::IsRunning() const {
    std::lock_guard lock(m_mutex);
    return m_run != nullptr;
}

SocketHandle ConnectOnce(const std::string& host, int port, int timeoutSeconds,
                         const std::atomic<bool>& cancel) {
    const auto address = ResolveIpv4(host);
    if (!address || cancel) {
        return kNoSocket;
    }
    return ConnectTcp(*address, port, timeoutSeconds, cancel);
}

CLineReader::CLineReader(SocketHandle socket) : m_socket(socket), m_block(kReceiveBlockBytes) {}

ReadStatus CLineReader::ReadLine(std::string& line) {
    while (m_ready.empty()) {
        if (m_end != ReadStatus::Line || !ReceiveBlock()) {
            return m_end;
        }
    }
    Framed next = std::move(m_ready.front());
    m_ready.pop_front();
    if (next.status == FrameStatus::EmptyLine) {
        return ReadStatus::EmptyLine;
    }
    line = std::move(next.text);
    return ReadStatus::Line;
}

bool CLineReader::ReceiveBlock() {
    const long received = ReceiveSome(m_socket, m_block.data(), m_block.size());
    if (received <= 0) {
        m_end = received == 0 ? ReadStatus::Closed : ReadStatus::Failed;
        return false;
    }
    m_splitter.Feed(std::string_view(m_block.data(), static_cast<std::size_t>(received)),
                    [this](const FramedLine& framed) {
                        if (framed.status == FrameStatus::TooLong) {
                            WriteLog(25, "Line of %zu bytes dropped: longer than %zu bytes", framed.length,
                                     kMaxLineLength);
                            return true;
                        }
                        m_ready.push_back({framed.status, std::string(framed.text)});
                        // Nothing after a bare line feed is read: the connection ends there.
                        return framed.status != FrameStatus::EmptyLine;
                    });
    return true;
}
