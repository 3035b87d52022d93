#pragma once

#include <deque>
#include <mutex>
#include <string>

#include <QObject>

#include "intake/ConnectionClient.h"

class CMainFrame;

// Hands the connection thread's lines and states to the main frame on the user-interface thread,
// in the order the thread produced them. The thread only appends to a queue and, when the queue
// was empty, posts one call to drain it, so it never waits for the user interface. The drain
// hands on reports for at most a few milliseconds and then yields to the event loop, so a burst
// of thousands of lines never freezes the screen. The sink must outlive the connection thread;
// what is still queued when it goes is dropped.
class CQtConnectionSink : public QObject, public CConnectionSink {
    Q_OBJECT

public:
    explicit CQtConnectionSink(CMainFrame& frame);

    void PostLine(WindowMessage message, std::string line) override;
    void PostConnectionState(ConnectionState state) override;

private:
    struct Report {
        int message; // WM_RESULT_LINE, WM_INFO_LINE or WM_CONNECTION_STATE
        int state;
        std::string line;
    };

    void Queue(Report report);
    void Drain();
    void Deliver(const Report& report);

    CMainFrame& m_frame;
    std::mutex m_mutex;
    std::deque<Report> m_pending;
    bool m_drainPosted = false;
};
