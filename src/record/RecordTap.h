#pragma once

#include "intake/ConnectionClient.h"
#include "record/EventRecord.h"

// Stands between the connection thread and the sink that shows its lines: each line and each new
// connection is handed to the record first, which never waits, then passed on as it came.
// Threads: called on the connection thread, as every sink is.
class CRecordTap : public CConnectionSink {
public:
    CRecordTap(CEventRecord& record, CConnectionSink& next);

    void PostLine(WindowMessage message, std::string line) override;
    void PostConnectionState(ConnectionState state) override;

private:
    CEventRecord& m_record;
    CConnectionSink& m_next;
};
