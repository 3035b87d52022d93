#pragma once

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "intake/LineFraming.h"
#include "intake/WindowMessages.h"
#include "platform/Socket.h"

// Where the connection thread's lines and states go. Both are called on the connection thread, in
// the order things happen; an implementation hands them on (the Qt layer queues them to the
// user-interface thread) and must not wait for the user-interface thread, which may be stopping
// the connection at that moment.
class CConnectionSink {
public:
    virtual ~CConnectionSink() = default;
    // message is WM_RESULT_LINE or WM_INFO_LINE; the line is without line feed and carriage returns.
    virtual void PostLine(WindowMessage message, std::string line) = 0;
    virtual void PostConnectionState(ConnectionState state) = 0;
};

// Holds the connection thread back while the lines it handed over wait to be taken. Before it
// hands over a line the thread asks the gate, and while the gate has no room it reads nothing
// more, so that TCP holds the rest back at the sender: memory stays bounded and no line is lost.
// Asked on the connection thread; it must answer at once.
class CLineGate {
public:
    virtual ~CLineGate() = default;
    virtual bool HasRoom() const = 0;
};

// WM_INFO_LINE for a line longer than three characters that starts with "NFO", else WM_RESULT_LINE.
WindowMessage LineMessage(std::string_view line);

class CProgramSettings;
// What one connection thread shares with its client.
struct ConnectionRun;

// The connection to the timing software: at most one thread at a time, which connects to the
// host and port of the settings, with retries, and hands every line to the sink.
// Threads: Start, Stop, SetSink, SetGate and IsRunning from one thread (the user-interface
// thread); RoomMade from whoever takes the lines; the sink and the gate are called on the
// connection thread, never under a lock of the caller's.
class CConnectionClient {
public:
    // The settings outlive the client.
    explicit CConnectionClient(CProgramSettings& settings);
    // Stops the thread.
    ~CConnectionClient();
    CConnectionClient(const CConnectionClient&) = delete;
    CConnectionClient& operator=(const CConnectionClient&) = delete;

    // Where lines and states go, for the running thread and those started later; null drops
    // them. When it returns, no call into the previous sink is in progress or will come, so a
    // sink can detach itself this way before it is destroyed.
    void SetSink(CConnectionSink* sink);

    // The gate the thread asks before each line, for the running thread and those started later;
    // null lets every line through. When it returns, the previous gate is no longer asked.
    void SetGate(CLineGate* gate);

    // Whoever takes the lines calls it when it has made room after the gate said no: the thread
    // that waits reads on.
    void RoomMade();

    // Starts the connection thread: connect to the host and port of the settings, with retries,
    // and hand every line to the sink. False when one runs already.
    bool Start();

    // Stops the connection thread whatever it is doing (reading, connecting, waiting between
    // attempts) and returns once it has ended; nothing reaches the sink afterwards. Takes well
    // under a second, except that a host-name lookup cannot be interrupted: after 900 ms the
    // thread is left to end on its own when the lookup returns, posting nothing and reading
    // nothing of the client's. Does nothing when no thread runs.
    void Stop();

    bool IsRunning() const;

private:
    // Makes the run the one RoomMade wakes, or none.
    void SetCurrentRun(std::shared_ptr<ConnectionRun> run);

    CProgramSettings& m_settings;
    mutable std::mutex m_mutex; // serialises start and stop, and guards what follows
    CConnectionSink* m_sink = nullptr;
    CLineGate* m_gate = nullptr;
    std::shared_ptr<ConnectionRun> m_run;
    std::thread m_thread;
    // The running thread's run for RoomMade, which must not wait for a stop to end.
    std::mutex m_currentMutex;
    std::shared_ptr<ConnectionRun> m_current;
};

// One attempt: the host by name or dotted IPv4 address, a non-blocking connect and a wait of at
// most timeoutSeconds whole seconds, cut short by cancel. A connected socket or kNoSocket.
SocketHandle ConnectOnce(const std::string& host, int port, int timeoutSeconds,
                         const std::atomic<bool>& cancel);

enum class ReadStatus {
    Line,      // a line of text (possibly empty, after CR LF alone)
    EmptyLine, // a bare line feed: the connection is to be closed
    Closed,    // the peer closed the connection, or a stop shut the socket down
    Failed,    // the receive failed
};

// Reads the lines of one connection. The socket is read in blocks and cut by CLineSplitter; lines
// of up to 4095 bytes arrive whole, longer ones are dropped and logged, and an unfinished line
// at the end of the connection is lost.
class CLineReader {
public:
    explicit CLineReader(SocketHandle socket);

    // The next line into `line` (its text when the status is Line).
    ReadStatus ReadLine(std::string& line);

private:
    struct Framed {
        FrameStatus status;
        std::string text;
    };
    bool ReceiveBlock();

    SocketHandle m_socket;
    CLineSplitter m_splitter;
    std::vector<char> m_block;
    std::deque<Framed> m_ready;
    ReadStatus m_end = ReadStatus::Line; // Closed or Failed once the socket has ended
};
