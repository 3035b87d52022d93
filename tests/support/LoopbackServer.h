#pragma once

#include <chrono>
#include <string>
#include <thread>

#include "platform/Socket.h"

// A real TCP server on 127.0.0.1 for the connection tests, driven from the test thread: the
// listen queue holds a client's connection until the test accepts it.
class CLoopbackServer {
public:
    CLoopbackServer() : m_listener(ListenTcp("127.0.0.1", 0)), m_port(LocalPort(m_listener)) {}
    ~CLoopbackServer() {
        DropClient();
        if (m_listener != kNoSocket) {
            CloseSocket(m_listener);
        }
    }
    CLoopbackServer(const CLoopbackServer&) = delete;
    CLoopbackServer& operator=(const CLoopbackServer&) = delete;

    int Port() const { return m_port; }

    // Accepts the next client, dropping the previous one. False when none came in time.
    bool Accept(std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
        DropClient();
        m_client = AcceptClient(m_listener, static_cast<int>(timeout.count()));
        if (m_client != kNoSocket) {
            ++m_accepted;
        }
        return m_client != kNoSocket;
    }

    bool Send(const std::string& bytes) { return SendAll(m_client, bytes.data(), bytes.size()); }

    // True once the client has closed its end (its receive returns 0 bytes or fails).
    bool WaitClientClosed(std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        char scratch[256];
        while (std::chrono::steady_clock::now() < deadline) {
            if (WaitReadable(m_client, 20) && ReceiveSome(m_client, scratch, sizeof(scratch)) <= 0) {
                return true;
            }
        }
        return false;
    }

    void DropClient() {
        if (m_client != kNoSocket) {
            CloseSocket(m_client);
            m_client = kNoSocket;
        }
    }

    int Accepted() const { return m_accepted; }

private:
    SocketHandle m_listener;
    int m_port;
    SocketHandle m_client = kNoSocket;
    int m_accepted = 0;
};

// Polls `condition` until it holds or `timeout` passes; the final answer of the condition.
template <typename Condition>
bool WaitUntil(Condition condition, std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return condition();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}
