// Hands the connection thread's lines and states to the main frame, in order, on the UI thread.
#include "ui/QtConnectionSink.h"

#include <chrono>

#include "ui/MainFrame.h"

namespace {

// The longest the drain keeps the event loop from input and painting: a quarter of a frame at
// 60 Hz, which leaves the rest of the frame for its paint even on a busy machine.
constexpr auto kDrainSlice = std::chrono::milliseconds(4);

} // namespace

std::size_t CQtConnectionSink::BytesOf(const Report& report) {
    return sizeof(Report) + report.line.size();
}

CQtConnectionSink::CQtConnectionSink(CMainFrame& frame, CConnectionClient& connection,
                                     std::size_t maxQueuedBytes)
    : m_frame(frame), m_connection(connection), m_maxQueuedBytes(maxQueuedBytes) {}

void CQtConnectionSink::PostLine(WindowMessage message, std::string line) {
    Queue({message, 0, std::move(line)});
}

void CQtConnectionSink::PostConnectionState(ConnectionState state) {
    Queue({WM_CONNECTION_STATE, state, {}});
}

bool CQtConnectionSink::HasRoom() const {
    std::lock_guard lock(m_mutex);
    // The limit is tested only here: Queue accepts whatever it is given, so the total can end
    // above the limit by what is posted after a yes.
    const bool room = m_queuedBytes < m_maxQueuedBytes;
    m_refused = m_refused || !room;
    return room;
}

std::size_t CQtConnectionSink::QueuedBytes() const {
    std::lock_guard lock(m_mutex);
    return m_queuedBytes;
}

void CQtConnectionSink::Queue(Report report) {
    std::lock_guard lock(m_mutex);
    // Counted before the move, which may leave the line empty; TakeBatch subtracts before its move
    // for the same reason.
    m_queuedBytes += BytesOf(report);
    m_pending.push_back(std::move(report));
    if (!m_drainPosted) {
        m_drainPosted = true;
        QMetaObject::invokeMethod(this, &CQtConnectionSink::Drain, Qt::QueuedConnection);
    }
}

bool CQtConnectionSink::TakeBatch(std::vector<ReceivedLine>& lines, std::optional<int>& state) {
    bool refused = false;
    {
        std::lock_guard lock(m_mutex);
        if (m_pending.empty()) {
            m_drainPosted = false;
            return false;
        }
        if (m_pending.front().message == WM_CONNECTION_STATE) {
            state = m_pending.front().state;
            m_queuedBytes -= BytesOf(m_pending.front());
            m_pending.pop_front();
        }
        while (!state && lines.size() < kMaxBatchLines && !m_pending.empty() &&
               m_pending.front().message != WM_CONNECTION_STATE) {
            Report& report = m_pending.front();
            m_queuedBytes -= BytesOf(report);
            lines.push_back({static_cast<WindowMessage>(report.message), std::move(report.line)});
            m_pending.pop_front();
        }
        refused = m_refused;
        m_refused = false;
    }
    if (refused) {
        m_connection.RoomMade();
    }
    return true;
}

void CQtConnectionSink::Drain() {
    const auto deadline = std::chrono::steady_clock::now() + kDrainSlice;
    std::vector<ReceivedLine> lines;
    for (;;) {
        lines.clear();
        std::optional<int> state;
        if (!TakeBatch(lines, state)) {
            return;
        }
        if (state) {
            m_frame.OnConnectionState(*state);
        } else {
            m_frame.OnLines(lines);
        }
        // The time is checked after a batch, so each turn hands on at least one. m_drainPosted
        // stays true, which keeps Queue from posting a second drain meanwhile.
        if (std::chrono::steady_clock::now() >= deadline) {
            // The rest follows after the event loop has had its turn.
            QMetaObject::invokeMethod(this, &CQtConnectionSink::Drain, Qt::QueuedConnection);
            return;
        }
    }
}
