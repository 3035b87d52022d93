#pragma once

#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <QObject>

#include "intake/ConnectionClient.h"
#include "intake/ReceivedLine.h"

class CMainFrame;

// Hands the connection thread's lines and states to the main frame on the user-interface thread,
// in the order the thread produced them. The thread only appends to a queue and, when the queue
// was empty, posts one call to drain it, so it never waits for the user interface; the queue is
// bounded, and as its gate the sink holds the thread back from reading while it is full. The
// drain hands lines on in batches, each taken through the list in one pass, for at most a few
// milliseconds, and then yields to the event loop, so a burst of thousands of lines never
// freezes the screen. The sink must outlive the connection thread; what is still queued when it
// goes is dropped.
// Threads: PostLine, PostConnectionState and HasRoom on the connection thread, which touches only
// the queue (under its lock); everything else on the user-interface thread.
class CQtConnectionSink : public QObject, public CConnectionSink, public CLineGate {
    Q_OBJECT

public:
    // About 6,000 lines of a usual length: well over a second of the fastest timing software.
    static constexpr std::size_t kMaxQueuedBytes = 1u << 20;
    // Lines handed on in one batch at most: a few milliseconds of work even at log level 100.
    static constexpr std::size_t kMaxBatchLines = 256;

    // `connection` is told when room is made after the gate said no.
    CQtConnectionSink(CMainFrame& frame, CConnectionClient& connection,
                      std::size_t maxQueuedBytes = kMaxQueuedBytes);

    void PostLine(WindowMessage message, std::string line) override;
    void PostConnectionState(ConnectionState state) override;
    bool HasRoom() const override;

    // What waits to be handed on (tests and the driver).
    std::size_t QueuedBytes() const;

private:
    struct Report {
        int message; // WM_RESULT_LINE, WM_INFO_LINE or WM_CONNECTION_STATE
        int state;
        std::string line;
    };

    static std::size_t BytesOf(const Report& report);

    // The next batch of consecutive lines into `lines`, or the state that comes first. False when
    // the queue is empty.
    bool TakeBatch(std::vector<ReceivedLine>& lines, std::optional<int>& state);
    void Queue(Report report);
    void Drain();

    CMainFrame& m_frame;
    CConnectionClient& m_connection;
    const std::size_t m_maxQueuedBytes;
    mutable std::mutex m_mutex;
    std::deque<Report> m_pending;
    std::size_t m_queuedBytes = 0;
    // The gate said no since the last batch taken: the connection thread may be waiting.
    mutable bool m_refused = false;
    bool m_drainPosted = false;
};
