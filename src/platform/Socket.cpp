// The TCP operations the program and its feed need, over POSIX sockets.
#include "platform/Socket.h"

#include <algorithm>
#include <cerrno>
#include <chrono>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// How often a connection wait looks at its cancel flag.
constexpr int kCancelCheckMs = 20;

// The timing software may stay silent for many minutes between races, so silence proves nothing.
// Probes from the system after 10 s of silence, three of them 3 s apart, end a connection whose
// peer crashed or whose cable or radio link dropped within about 20 s, without any traffic the
// protocol would see.
constexpr int kKeepaliveIdleSeconds = 10;
constexpr int kKeepaliveIntervalSeconds = 3;
constexpr int kKeepaliveProbes = 3;

// Changes O_NONBLOCK alone: the other status flags are read first and written back as they were.
bool SetBlocking(SocketHandle socket, bool blocking) {
    const int flags = fcntl(socket, F_GETFL, 0);
    if (flags < 0) {
        return false;
    }
    const int wanted = blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK);
    return fcntl(socket, F_SETFL, wanted) == 0;
}

sockaddr_in MakeAddress(Ipv4Address address, int port) {
    sockaddr_in result{};
    result.sin_family = AF_INET;
    result.sin_port = htons(static_cast<std::uint16_t>(port));
    // Copied as it is, because Ipv4Address is already in network byte order; only the port needs
    // htons.
    result.sin_addr.s_addr = address.value;
    return result;
}

bool IsValidPort(int port) {
    return port >= 1 && port <= 65535;
}

// Waits for a non-blocking connect to finish; true once it is established.
bool WaitConnected(SocketHandle socket, int timeoutSeconds, const std::atomic<bool>& cancel) {
    // Fixed once, so the many short polls below cannot stretch the total wait. The steady clock
    // keeps a change of the system time from moving it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    while (!cancel.load()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // A timeout of zero or less ends here, before the first poll.
        if (left.count() <= 0) {
            return false;
        }
        pollfd entry{static_cast<int>(socket), POLLOUT, 0};
        // Each poll lasts at most kCancelCheckMs, so a cancel is noticed soon, and no longer than
        // the time left: with 7 ms to go it waits 7, not 20.
        const int ready =
            poll(&entry, 1, static_cast<int>(std::min<long long>(left.count(), kCancelCheckMs)));
        // A signal only cuts one slice short; the loop then looks at the flag and the deadline
        // again.
        if (ready < 0 && errno != EINTR) {
            return false;
        }
        if (ready > 0) {
            // A refused or unreachable peer also ends the poll, so readiness alone does not mean
            // connected: SO_ERROR holds the outcome, 0 for success.
            int error = 0;
            socklen_t length = sizeof(error);
            return getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
        }
    }
    return false;
}

bool EnableKeepalive(SocketHandle socket) {
    const int on = 1;
    // A silent dead peer is given up after 10 + 3 * 3 = 19 s. One refused option fails the whole
    // call, and ConnectTcp then drops the connection.
    return setsockopt(socket, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof(on)) == 0 &&
           setsockopt(socket, IPPROTO_TCP, TCP_KEEPIDLE, &kKeepaliveIdleSeconds, sizeof(int)) == 0 &&
           setsockopt(socket, IPPROTO_TCP, TCP_KEEPINTVL, &kKeepaliveIntervalSeconds, sizeof(int)) == 0 &&
           setsockopt(socket, IPPROTO_TCP, TCP_KEEPCNT, &kKeepaliveProbes, sizeof(int)) == 0;
}

} // namespace

std::optional<Ipv4Address> ResolveIpv4(const std::string& host) {
    in_addr dotted{};
    // Tried first, so a dotted address needs no lookup, which may block.
    if (inet_pton(AF_INET, host.c_str(), &dotted) == 1) {
        return Ipv4Address{dotted.s_addr};
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (host.empty() || getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) {
        return std::nullopt;
    }
    // The hints ask for AF_INET alone, which is what makes this cast valid.
    const auto* address = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    // Copied out before freeaddrinfo releases the list it points into.
    const Ipv4Address result{address->sin_addr.s_addr};
    freeaddrinfo(found);
    return result;
}

SocketHandle ConnectTcp(Ipv4Address address, int port, int timeoutSeconds, const std::atomic<bool>& cancel) {
    if (!IsValidPort(port)) {
        return kNoSocket;
    }
    const SocketHandle socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    if (socket < 0) {
        return kNoSocket;
    }
    const sockaddr_in target = MakeAddress(address, port);
    bool connected = false;
    // Must come before connect: a blocking connect would heed neither the timeout nor the cancel
    // flag.
    if (SetBlocking(socket, false)) {
        const int started = connect(socket, reinterpret_cast<const sockaddr*>(&target), sizeof(target));
        // The connection may be made at once; otherwise EINPROGRESS says it is under way, and any
        // other error is final. errno is read straight after connect, before another call can
        // change it.
        connected = started == 0 || (errno == EINPROGRESS && WaitConnected(socket, timeoutSeconds, cancel));
    }
    // ReceiveSome and SendAll are meant to block, so the mode is put back before the socket is
    // handed over. If any step fails the descriptor is closed here, and the caller has nothing to
    // release.
    if (!connected || !SetBlocking(socket, true) || !EnableKeepalive(socket)) {
        shutdown(socket, SHUT_WR);
        close(socket);
        return kNoSocket;
    }
    return socket;
}

long ReceiveSome(SocketHandle socket, char* buffer, std::size_t size) {
    for (;;) {
        const ssize_t received = recv(socket, buffer, size, 0);
        if (received >= 0 || errno != EINTR) {
            return static_cast<long>(received);
        }
    }
}

bool WaitReadable(SocketHandle socket, int timeoutMs) {
    pollfd entry{static_cast<int>(socket), POLLIN, 0};
    // An error or a hang-up on the socket also counts as ready; the receive that follows then
    // reports it.
    return poll(&entry, 1, timeoutMs) > 0;
}

bool SendAll(SocketHandle socket, const char* data, std::size_t size) {
    while (size > 0) {
        // Without MSG_NOSIGNAL, writing to a connection the peer has closed would raise SIGPIPE,
        // which by default ends the process.
        const ssize_t sent = send(socket, data, size, MSG_NOSIGNAL);
        if (sent < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        // The system may take only a part: of 1000 bytes with 400 sent, the next round starts at
        // byte 400 with 600 left.
        data += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
}

void ShutdownSocket(SocketHandle socket) {
    // The descriptor stays open and still needs CloseSocket.
    shutdown(socket, SHUT_RDWR);
}

void CloseSocket(SocketHandle socket) {
    close(socket);
}

SocketHandle ListenTcp(const std::string& address, int port) {
    in_addr bindAddress{};
    // Port 0 is accepted here, unlike in ConnectTcp, and host names are not looked up.
    if (inet_pton(AF_INET, address.c_str(), &bindAddress) != 1 || port < 0 || port > 65535) {
        return kNoSocket;
    }
    const SocketHandle listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    if (listener < 0) {
        return kNoSocket;
    }
    const int reuse = 1;
    // Lets a restarted program bind its port again while old connections linger in TIME_WAIT. The
    // result is not checked, as listening can work without it.
    setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof(reuse));
    const sockaddr_in local = MakeAddress(Ipv4Address{bindAddress.s_addr}, port);
    if (bind(listener, reinterpret_cast<const sockaddr*>(&local), sizeof(local)) != 0 ||
        listen(listener, SOMAXCONN) != 0) {
        close(listener);
        return kNoSocket;
    }
    return listener;
}

SocketHandle AcceptClient(SocketHandle listener, int timeoutMs) {
    pollfd entry{static_cast<int>(listener), POLLIN, 0};
    if (poll(&entry, 1, timeoutMs) <= 0) {
        return kNoSocket;
    }
    // The listener's close-on-exec flag does not pass to accepted sockets, so it is asked for
    // again.
    const SocketHandle client = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) {
        return kNoSocket;
    }
    // Lines are small and must leave at once, not wait for a full segment.
    const int noDelay = 1;
    setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof(noDelay));
    return client;
}

int LocalPort(SocketHandle socket) {
    sockaddr_in local{};
    socklen_t length = sizeof(local);
    if (getsockname(socket, reinterpret_cast<sockaddr*>(&local), &length) != 0) {
        return 0;
    }
    // After ListenTcp with port 0, this is how to learn which port the system picked.
    return ntohs(local.sin_port);
}

std::string PeerName(SocketHandle socket) {
    sockaddr_in peer{};
    socklen_t length = sizeof(peer);
    char address[INET_ADDRSTRLEN] = {};
    if (getpeername(socket, reinterpret_cast<sockaddr*>(&peer), &length) != 0 ||
        !inet_ntop(AF_INET, &peer.sin_addr, address, sizeof(address))) {
        return {};
    }
    return std::string(address) + ":" + std::to_string(ntohs(peer.sin_port));
}
