#pragma once

#include <atomic>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/Socket.h"

// A listener on 127.0.0.1 whose queue is full and that never accepts: a connect to it stays
// pending, as with a host that does not answer.
class CUnansweringPeer {
public:
    CUnansweringPeer() {
        m_listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_listener, reinterpret_cast<sockaddr*>(&local), sizeof(local));
        listen(m_listener, 0);
        m_port = LocalPort(m_listener);
        std::atomic<bool> cancel{false};
        for (int i = 0; i < 4; ++i) {
            const SocketHandle filler = ConnectTcp(Ipv4Address{local.sin_addr.s_addr}, m_port, 1, cancel);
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
        close(m_listener);
    }
    CUnansweringPeer(const CUnansweringPeer&) = delete;
    CUnansweringPeer& operator=(const CUnansweringPeer&) = delete;

    int Port() const { return m_port; }

private:
    int m_listener = -1;
    int m_port = 0;
    std::vector<SocketHandle> m_fillers;
};
