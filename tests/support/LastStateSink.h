#pragma once

#include <atomic>
#include <string>

#include "intake/ConnectionClient.h"

// A connection sink that keeps only the newest connection state, for programs that wait on it.
class CLastStateSink : public CConnectionSink {
public:
    void PostLine(WindowMessage, std::string) override {}
    void PostConnectionState(ConnectionState state) override { m_last = state; }
    int Last() const { return m_last; }

private:
    std::atomic<int> m_last{0};
};
