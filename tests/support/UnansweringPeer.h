#pragma once

#include <atomic>
#include <vector>

#include "platform/Socket.h"
#include "support/RawSockets.h"

// A listener on 127.0.0.1 whose queue is full and that never accepts: a connect to it stays
// pending, as with a host that does not answer.
class CUnansweringPeer {
public:
    CUnansweringPeer() : m_listener(ListenWithoutQueue()) {
        m_port = LocalPort(m_listener);
        const Ipv4Address loopback = *ResolveIpv4("127.0.0.1");
        std::atomic<bool> cancel{false};
        for (int i = 0; i < 4; ++i) {
            const SocketHandle filler = ConnectTcp(loopback, m_port, 1, cancel);
            if (filler == kNoSocket) {
                break;
            }
            m_fillers.push_back(filler);
        }
    }
    ~CUnansweringPeer() {
        for (const SocketHandle filler : m_fillers) {
            CloseSocket(filler);
        }
        CloseSocket(m_listener);
    }
    CUnansweringPeer(const CUnansweringPeer&) = delete;
    CUnansweringPeer& operator=(const CUnansweringPeer&) = delete;

    int Port() const { return m_port; }

private:
    SocketHandle m_listener;
    int m_port = 0;
    std::vector<SocketHandle> m_fillers;
};
