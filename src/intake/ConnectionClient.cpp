// The connection thread: connects to the timing software, frames its lines and hands them on.
#include "intake/ConnectionClient.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "config/Log.h"
#include "config/Settings.h"
#include "intake/LineKinds.h"

namespace {

using namespace std::chrono_literals;

constexpr std::size_t kReceiveBlockBytes = 64 * 1024;
constexpr auto kWaitStep = 250ms;
// How long a stop waits for the thread before leaving it to end on its own.
constexpr auto kStopWait = 900ms;

// What one connection thread shares with StopConnectionThread. The thread holds it too, so it
// outlives a stop that stopped waiting.
struct ConnectionRun {
    explicit ConnectionRun(CConnectionSink* firstSink) : sink(firstSink) {}

    std::atomic<bool> stop{false};
    std::mutex
        mutex; // guards sink, gate, socket and ended, and orders every post before a stop or a new sink
    CConnectionSink* sink;
    CLineGate* gate = nullptr;
    std::condition_variable changed;
    SocketHandle socket = kNoSocket;
    bool ended = false;
};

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
        const SettingsValues now = ProgramSettings().Values();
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
        const SettingsValues settings = ProgramSettings().Values();
        PostState(run, CONNECTION_CONNECTING);
        const int timeout = ReadTimeoutConnectSeconds();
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

// The one connection thread of the program. Never destroyed: a thread left to finish a lookup
// at exit must not find it gone.
struct ConnectionThreadSlot {
    std::mutex mutex; // serialises start and stop
    CConnectionSink* sink = nullptr;
    CLineGate* gate = nullptr;
    std::shared_ptr<ConnectionRun> run;
    // The running thread's run for ConnectionRoomMade, which must not wait for a stop to end.
    std::mutex currentMutex;
    std::shared_ptr<ConnectionRun> current;
    std::thread thread;
    bool stopAtExit = false;
};

ConnectionThreadSlot& Slot() {
    static auto* slot = new ConnectionThreadSlot;
    return *slot;
}

// Makes the run the one ConnectionRoomMade wakes, or none.
void SetCurrentRun(ConnectionThreadSlot& slot, std::shared_ptr<ConnectionRun> run) {
    std::lock_guard lock(slot.currentMutex);
    slot.current = std::move(run);
}

} // namespace

WindowMessage LineMessage(std::string_view line) {
    return IsInformationLine(line) ? WM_INFO_LINE : WM_RESULT_LINE;
}

void SetConnectionSink(CConnectionSink* sink) {
    ConnectionThreadSlot& slot = Slot();
    std::lock_guard lock(slot.mutex);
    slot.sink = sink;
    if (slot.run) {
        std::lock_guard runLock(slot.run->mutex);
        slot.run->sink = sink;
        slot.run->changed.notify_all();
    }
}

void SetConnectionGate(CLineGate* gate) {
    ConnectionThreadSlot& slot = Slot();
    std::lock_guard lock(slot.mutex);
    slot.gate = gate;
    if (slot.run) {
        std::lock_guard runLock(slot.run->mutex);
        slot.run->gate = gate;
        slot.run->changed.notify_all();
    }
}

void ConnectionRoomMade() {
    ConnectionThreadSlot& slot = Slot();
    std::shared_ptr<ConnectionRun> run;
    {
        std::lock_guard lock(slot.currentMutex);
        run = slot.current;
    }
    if (run) {
        // Under the lock, so that a thread about to wait has either seen the room or is waiting.
        std::lock_guard lock(run->mutex);
        run->changed.notify_all();
    }
}

bool StartConnectionThread() {
    ConnectionThreadSlot& slot = Slot();
    std::lock_guard lock(slot.mutex);
    if (slot.run) {
        return false;
    }
    if (!slot.stopAtExit) {
        // Registered after the settings exist, so the stop runs before they are destroyed.
        ProgramSettings();
        std::atexit(StopConnectionThread);
        slot.stopAtExit = true;
    }
    slot.run = std::make_shared<ConnectionRun>(slot.sink);
    slot.run->gate = slot.gate;
    SetCurrentRun(slot, slot.run);
    slot.thread = std::thread(ConnectionThread, slot.run);
    return true;
}

void StopConnectionThread() {
    ConnectionThreadSlot& slot = Slot();
    std::lock_guard lock(slot.mutex);
    if (!slot.run) {
        return;
    }
    ConnectionRun& run = *slot.run;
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
        slot.thread.join();
    } else {
        slot.thread.detach();
    }
    SetCurrentRun(slot, nullptr);
    slot.run.reset();
}

bool IsConnectionThreadRunning() {
    std::lock_guard lock(Slot().mutex);
    return Slot().run != nullptr;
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
