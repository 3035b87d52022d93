// The TCP operations the program and its feed need, over Winsock.
#include "platform/Socket.h"

#include <algorithm>
#include <chrono>
#include <climits>

// Winsock first: windows.h alone brings the old winsock.h, which clashes with it.
// clang-format off
#include <winsock2.h>
#include <mstcpip.h>
#include <windows.h>
#include <ws2tcpip.h>
// clang-format on

namespace {

// How often a connection wait looks at its cancel flag.
constexpr int kCancelCheckMs = 20;

// The timing software may stay silent for many minutes between races, so silence proves nothing.
// Probes from the system after 10 s of silence end a connection whose peer crashed or whose cable
// or radio link dropped within about 20 s, without any traffic the protocol would see. Windows sends
// ten probes where Linux is told three: 1 s apart, they take the 10 s three take there.
constexpr ULONG kKeepaliveIdleMs = 10000;
constexpr ULONG kKeepaliveIntervalMs = 1000;

// Winsock is started once, on the first use of a socket, and left to the end of the process.
bool WinsockStarted() {
    static const bool started = [] {
        WSADATA data{};
        return ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    return started;
}

SOCKET Native(SocketHandle socket) {
    return static_cast<SOCKET>(socket);
}

SocketHandle Handle(SOCKET socket) {
    return socket == INVALID_SOCKET ? kNoSocket : static_cast<SocketHandle>(socket);
}

// A socket that a program we start does not inherit.
SOCKET NewTcpSocket() {
    return ::WSASocketW(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0,
                        WSA_FLAG_OVERLAPPED | WSA_FLAG_NO_HANDLE_INHERIT);
}

bool SetBlocking(SOCKET socket, bool blocking) {
    u_long nonBlocking = blocking ? 0 : 1;
    return ::ioctlsocket(socket, FIONBIO, &nonBlocking) == 0;
}

sockaddr_in MakeAddress(Ipv4Address address, int port) {
    sockaddr_in result{};
    result.sin_family = AF_INET;
    result.sin_port = htons(static_cast<u_short>(port));
    result.sin_addr.s_addr = address.value;
    return result;
}

bool IsValidPort(int port) {
    return port >= 1 && port <= 65535;
}

// Waits up to timeoutMs for the event on the socket; true when it came.
bool WaitFor(SOCKET socket, short events, int timeoutMs) {
    WSAPOLLFD entry{socket, events, 0};
    return ::WSAPoll(&entry, 1, timeoutMs) > 0;
}

// Waits for a non-blocking connect to finish; true once it is established.
bool WaitConnected(SOCKET socket, int timeoutSeconds, const std::atomic<bool>& cancel) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    while (!cancel.load()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return false;
        }
        // select, not WSAPoll: WSAPoll does not report a refused connection on older Windows.
        fd_set writable;
        fd_set failed;
        FD_ZERO(&writable);
        FD_ZERO(&failed);
        FD_SET(socket, &writable);
        FD_SET(socket, &failed);
        const long waitMs = static_cast<long>(std::min<long long>(left.count(), kCancelCheckMs));
        timeval wait{0, waitMs * 1000};
        const int ready = ::select(0, nullptr, &writable, &failed, &wait);
        if (ready < 0) {
            return false;
        }
        if (ready > 0) {
            int error = 0;
            int length = sizeof(error);
            return !FD_ISSET(socket, &failed) &&
                   ::getsockopt(socket, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &length) ==
                       0 &&
                   error == 0;
        }
    }
    return false;
}

bool EnableKeepalive(SOCKET socket) {
    tcp_keepalive timings{1, kKeepaliveIdleMs, kKeepaliveIntervalMs};
    DWORD returned = 0;
    return ::WSAIoctl(socket, SIO_KEEPALIVE_VALS, &timings, sizeof(timings), nullptr, 0, &returned, nullptr,
                      nullptr) == 0;
}

} // namespace

std::optional<Ipv4Address> ResolveIpv4(const std::string& host) {
    if (!WinsockStarted()) {
        return std::nullopt;
    }
    in_addr dotted{};
    if (::inet_pton(AF_INET, host.c_str(), &dotted) == 1) {
        return Ipv4Address{dotted.s_addr};
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (host.empty() || ::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) {
        return std::nullopt;
    }
    const auto* address = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    const Ipv4Address result{address->sin_addr.s_addr};
    ::freeaddrinfo(found);
    return result;
}

SocketHandle ConnectTcp(Ipv4Address address, int port, int timeoutSeconds, const std::atomic<bool>& cancel) {
    if (!IsValidPort(port) || !WinsockStarted()) {
        return kNoSocket;
    }
    const SOCKET socket = NewTcpSocket();
    if (socket == INVALID_SOCKET) {
        return kNoSocket;
    }
    const sockaddr_in target = MakeAddress(address, port);
    bool connected = false;
    if (SetBlocking(socket, false)) {
        const int started = ::connect(socket, reinterpret_cast<const sockaddr*>(&target), sizeof(target));
        connected = started == 0 ||
                    (::WSAGetLastError() == WSAEWOULDBLOCK && WaitConnected(socket, timeoutSeconds, cancel));
    }
    if (!connected || !SetBlocking(socket, true) || !EnableKeepalive(socket)) {
        ::shutdown(socket, SD_SEND);
        ::closesocket(socket);
        return kNoSocket;
    }
    return Handle(socket);
}

long ReceiveSome(SocketHandle socket, char* buffer, std::size_t size) {
    // Windows has no signals to interrupt a receive: one that fails was cancelled on purpose.
    const int wanted = static_cast<int>(std::min<std::size_t>(size, INT_MAX));
    return ::recv(Native(socket), buffer, wanted, 0);
}

bool WaitReadable(SocketHandle socket, int timeoutMs) {
    return WaitFor(Native(socket), POLLRDNORM, timeoutMs);
}

bool SendAll(SocketHandle socket, const char* data, std::size_t size) {
    while (size > 0) {
        const int chunk = static_cast<int>(std::min<std::size_t>(size, INT_MAX));
        const int sent = ::send(Native(socket), data, chunk, 0);
        if (sent == SOCKET_ERROR) {
            if (::WSAGetLastError() == WSAEINTR) {
                continue;
            }
            return false;
        }
        data += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
}

void ShutdownSocket(SocketHandle socket) {
    ::shutdown(Native(socket), SD_BOTH);
    // A shutdown alone leaves a receive blocked in another thread waiting on Windows: cancelling
    // the socket's pending operations ends it.
    ::CancelIoEx(reinterpret_cast<HANDLE>(Native(socket)), nullptr);
}

void CloseSocket(SocketHandle socket) {
    ::closesocket(Native(socket));
}

SocketHandle ListenTcp(const std::string& address, int port) {
    in_addr bindAddress{};
    if (!WinsockStarted() || ::inet_pton(AF_INET, address.c_str(), &bindAddress) != 1 || port < 0 ||
        port > 65535) {
        return kNoSocket;
    }
    const SOCKET listener = NewTcpSocket();
    if (listener == INVALID_SOCKET) {
        return kNoSocket;
    }
    // Windows lets SO_REUSEADDR steal a port another program listens on; exclusive use instead.
    const BOOL exclusive = TRUE;
    ::setsockopt(listener, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&exclusive),
                 sizeof(exclusive));
    const sockaddr_in local = MakeAddress(Ipv4Address{bindAddress.s_addr}, port);
    if (::bind(listener, reinterpret_cast<const sockaddr*>(&local), sizeof(local)) != 0 ||
        ::listen(listener, SOMAXCONN) != 0) {
        ::closesocket(listener);
        return kNoSocket;
    }
    return Handle(listener);
}

SocketHandle AcceptClient(SocketHandle listener, int timeoutMs) {
    if (!WaitFor(Native(listener), POLLRDNORM, timeoutMs)) {
        return kNoSocket;
    }
    const SOCKET client = ::accept(Native(listener), nullptr, nullptr);
    if (client == INVALID_SOCKET) {
        return kNoSocket;
    }
    // Lines are small and must leave at once, not wait for a full segment.
    const BOOL noDelay = TRUE;
    ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&noDelay), sizeof(noDelay));
    return Handle(client);
}

int LocalPort(SocketHandle socket) {
    sockaddr_in local{};
    int length = sizeof(local);
    if (::getsockname(Native(socket), reinterpret_cast<sockaddr*>(&local), &length) != 0) {
        return 0;
    }
    return ntohs(local.sin_port);
}

std::string PeerName(SocketHandle socket) {
    sockaddr_in peer{};
    int length = sizeof(peer);
    char address[INET_ADDRSTRLEN] = {};
    if (::getpeername(Native(socket), reinterpret_cast<sockaddr*>(&peer), &length) != 0 ||
        !::inet_ntop(AF_INET, &peer.sin_addr, address, sizeof(address))) {
        return {};
    }
    return std::string(address) + ":" + std::to_string(ntohs(peer.sin_port));
}
