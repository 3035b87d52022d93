#include "ui/QtConnectionSink.h"

#include "ui/MainFrame.h"

CQtConnectionSink::CQtConnectionSink(CMainFrame& frame) : m_frame(frame) {}

void CQtConnectionSink::PostLine(WindowMessage message, std::string line) {
    QMetaObject::invokeMethod(
        this, [this, message, line = std::move(line)] { m_frame.OnLine(message, line); },
        Qt::QueuedConnection);
}

void CQtConnectionSink::PostConnectionState(ConnectionState state) {
    QMetaObject::invokeMethod(
        this, [this, state] { m_frame.OnConnectionState(state); }, Qt::QueuedConnection);
}
