#pragma once

#include "intake/ConnectionClient.h"

#include <QObject>

class CMainFrame;

// Hands the connection thread's lines and states to the main frame on the user-interface thread.
// Each is queued to this object, which lives on that thread, so they arrive in the order the
// thread produced them; the thread never waits for the user interface. The sink must outlive the
// connection thread; what is still queued when it goes is dropped.
class CQtConnectionSink : public QObject, public CConnectionSink {
    Q_OBJECT

public:
    explicit CQtConnectionSink(CMainFrame& frame);

    void PostLine(WindowMessage message, std::string line) override;
    void PostConnectionState(ConnectionState state) override;

private:
    CMainFrame& m_frame;
};
