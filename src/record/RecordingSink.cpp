// Hands each received line and new connection to the record, then on to the display, as it came.
#include "record/RecordingSink.h"

#include <utility>

CRecordingSink::CRecordingSink(CEventRecord& record, CConnectionSink& next)
    : m_record(record), m_next(next) {}

void CRecordingSink::PostLine(WindowMessage message, std::string line) {
    // Comes before the move below, which may empty the line.
    m_record.AddLine(line);
    m_next.PostLine(message, std::move(line));
}

void CRecordingSink::PostConnectionState(ConnectionState state) {
    if (state == CONNECTION_CONNECTED) {
        m_record.AddConnected();
    }
    m_next.PostConnectionState(state);
}
