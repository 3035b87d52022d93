#include "ui/QtConnectionSink.h"

#include <chrono>

#include "ui/MainFrame.h"

namespace {

// The longest the drain keeps the event loop from input and painting.
constexpr auto kDrainSlice = std::chrono::milliseconds(8);

} // namespace

CQtConnectionSink::CQtConnectionSink(CMainFrame& frame) : m_frame(frame) {}

void CQtConnectionSink::PostLine(WindowMessage message, std::string line) {
    Queue({message, 0, std::move(line)});
}

void CQtConnectionSink::PostConnectionState(ConnectionState state) {
    Queue({WM_CONNECTION_STATE, state, {}});
}

void CQtConnectionSink::Queue(Report report) {
    std::lock_guard lock(m_mutex);
    m_pending.push_back(std::move(report));
    if (!m_drainPosted) {
        m_drainPosted = true;
        QMetaObject::invokeMethod(this, &CQtConnectionSink::Drain, Qt::QueuedConnection);
    }
}

void CQtConnectionSink::Drain() {
    const auto deadline = std::chrono::steady_clock::now() + kDrainSlice;
    for (;;) {
        Report report;
        {
            std::lock_guard lock(m_mutex);
            if (m_pending.empty()) {
                m_drainPosted = false;
                return;
            }
            if (std::chrono::steady_clock::now() >= deadline) {
                // The rest follows after the event loop has had its turn.
                QMetaObject::invokeMethod(this, &CQtConnectionSink::Drain, Qt::QueuedConnection);
                return;
            }
            report = std::move(m_pending.front());
            m_pending.pop_front();
        }
        Deliver(report);
    }
}

void CQtConnectionSink::Deliver(const Report& report) {
    if (report.message == WM_CONNECTION_STATE) {
        m_frame.OnConnectionState(report.state);
    } else {
        m_frame.OnLine(report.message, report.line);
    }
}
