/*
 * Keeps the connection's endpoint and its two periods behind one mutex, and lets a thread sleep in
 * WaitStep until the endpoint changes or its stop flag is set. SetHost, SetPort and Reset wake the
 * sleepers themselves. The stop flag belongs to the caller, so whoever sets it calls WakeWaiters
 * afterwards to end the sleep early.
 */
#include "intake/ConnectionSettings.h"

#include <utility>

std::string CConnectionSettings::Host() const {
    std::lock_guard lock(m_mutex);
    return m_host;
}

void CConnectionSettings::SetHost(std::string host) {
    {
        std::lock_guard lock(m_mutex);
        m_host = std::move(host);
    }
    // Notified after the lock is released, so a woken waiter need not block on it.
    m_changed.notify_all();
}

int CConnectionSettings::Port() const {
    std::lock_guard lock(m_mutex);
    return m_port;
}

void CConnectionSettings::SetPort(int port) {
    {
        std::lock_guard lock(m_mutex);
        m_port = port;
    }
    m_changed.notify_all();
}

int CConnectionSettings::ReconnectSeconds() const {
    std::lock_guard lock(m_mutex);
    return m_reconnectSeconds;
}

void CConnectionSettings::SetReconnectSeconds(int seconds) {
    std::lock_guard lock(m_mutex);
    m_reconnectSeconds = seconds;
}

int CConnectionSettings::ConnectTimeoutSeconds() const {
    std::lock_guard lock(m_mutex);
    return m_connectTimeoutSeconds;
}

void CConnectionSettings::SetConnectTimeoutSeconds(int seconds) {
    std::lock_guard lock(m_mutex);
    m_connectTimeoutSeconds = seconds;
}

bool CConnectionSettings::EndpointDiffers(const std::string& host, int port) const {
    std::lock_guard lock(m_mutex);
    return EndpointDiffersLocked(host, port);
}

// The caller holds m_mutex. The mutex is not recursive, so WaitStep's predicate, which runs under
// the lock, uses this and not EndpointDiffers.
bool CConnectionSettings::EndpointDiffersLocked(const std::string& host, int port) const {
    return m_host != host || m_port != port;
}

bool CConnectionSettings::WaitStep(const std::string& host, int port, std::chrono::milliseconds step,
                                   const std::atomic<bool>& stop) const {
    std::unique_lock lock(m_mutex);
    // The predicate is tested before sleeping and after each wake, so a stray wake does not end
    // the step.
    const bool interrupted =
        m_changed.wait_for(lock, step, [&] { return stop.load() || EndpointDiffersLocked(host, port); });
    return !interrupted;
}

void CConnectionSettings::WakeWaiters() const {
    // Taking the lock orders the wake after a waiter's check of its stop flag.
    { std::lock_guard lock(m_mutex); }
    m_changed.notify_all();
}

void CConnectionSettings::Reset() {
    {
        std::lock_guard lock(m_mutex);
        m_host = "localhost";
        m_port = 7931;
        m_reconnectSeconds = 10;
        m_connectTimeoutSeconds = 2;
    }
    m_changed.notify_all();
}

CConnectionSettings& ConnectionSettings() {
    static auto* settings = new CConnectionSettings;
    return *settings;
}
