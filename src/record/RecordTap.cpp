// Hands each received line and each new connection to the event record, then on to the display.
#include "record/RecordTap.h"

#include <utility>

CRecordTap::CRecordTap(CEventRecord& record, CConnectionSink& next) : m_record(record), m_next(next) {}

void CRecordTap::PostLine(WindowMessage message, std::string line) {
    m_record.AddLine(line);
    m_next.PostLine(message, std::move(line));
}

void CRecordTap::PostConnectionState(ConnectionState state) {
    if (state == CONNECTION_CONNECTED) {
        m_record.AddConnected();
    }
    m_next.PostConnectionState(state);
}
