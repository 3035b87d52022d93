// Keeps log lines that clients can cause to a few per interval, with a count of the rest.
#include "config/ThrottledLog.h"

#include <cstdarg>
#include <cstdio>

#include "config/Log.h"

void CThrottledLog::Write(std::int64_t nowMs, const char* format, ...) {
    // Closes an interval that is over first, so this line counts towards a new one.
    Flush(nowMs);
    if (!m_started) {
        m_started = true;
        m_intervalStartMs = nowMs;
    }
    // Lines one to five are written; from the sixth on, the call returns before any formatting.
    if (m_written >= kWrittenPerInterval) {
        ++m_counted;
        return;
    }
    ++m_written;
    char message[4096];
    va_list arguments;
    va_start(arguments, format);
    // Cuts a longer message to 4095 characters plus the terminator.
    std::vsnprintf(message, sizeof message, format, arguments);
    va_end(arguments);
    WriteLogText(0, message);
}

void CThrottledLog::Flush(std::int64_t nowMs) {
    if (!m_started || nowMs - m_intervalStartMs < kIntervalMs) {
        return;
    }
    if (m_counted > 0) {
        WriteLog(0, "%lld more %s in the last %lld s, not written one by one", m_counted, m_kind.c_str(),
                 static_cast<long long>((nowMs - m_intervalStartMs) / 1000));
    }
    // The next interval starts with the next Write, not here.
    m_started = false;
    m_written = 0;
    m_counted = 0;
}
