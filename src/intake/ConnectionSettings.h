#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

// Where the timing software runs and how often to try again: the words that the user-interface
// thread changes while the connection thread reads them. Every access takes the lock, so a reader
// sees the host text either before or after a change, never half of it.
class CConnectionSettings {
public:
    std::string Host() const;
    void SetHost(std::string host);
    int Port() const;
    void SetPort(int port);
    int ReconnectSeconds() const;
    void SetReconnectSeconds(int seconds);
    int ConnectTimeoutSeconds() const;
    void SetConnectTimeoutSeconds(int seconds);

    // True when host or port differ from the copy a connection attempt was made with.
    bool EndpointDiffers(const std::string& host, int port) const;

    // Sleeps up to `step`. Returns false at once, or as soon as it happens, when host or port differ
    // from the copies or `stop` is set; true when the whole step passed.
    bool WaitStep(const std::string& host, int port, std::chrono::milliseconds step,
                  const std::atomic<bool>& stop) const;

    // Ends every WaitStep in progress so that it looks at its stop flag again.
    void WakeWaiters() const;

    // Back to the start values ("localhost", 7931, 10 s, 2 s).
    void Reset();

private:
    bool EndpointDiffersLocked(const std::string& host, int port) const;

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::string m_host = "localhost";
    int m_port = 7931;
    int m_reconnectSeconds = 10;
    int m_connectTimeoutSeconds = 2;
};

// The program-wide instance. It is never destroyed, so a connection thread still winding down while
// the process ends never reads a destroyed object.
CConnectionSettings& ConnectionSettings();
