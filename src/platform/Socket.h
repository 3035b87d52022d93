#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// The few TCP operations the program and its feed stand-in need: over POSIX sockets in Socket.cpp,
// over Winsock in SocketWindows.cpp.

// A socket of this platform: a descriptor on Linux, a SOCKET on Windows, either of which this holds.
// kNoSocket means none (0 is a valid descriptor; Winsock's INVALID_SOCKET is all ones).
using SocketHandle = std::intptr_t;
inline constexpr SocketHandle kNoSocket = -1;

// An IPv4 address in network byte order.
struct Ipv4Address {
    std::uint32_t value = 0;
};

// A dotted IPv4 address, or else a host name looked up by the system (its first IPv4 address).
std::optional<Ipv4Address> ResolveIpv4(const std::string& host);

// Connects without blocking and waits up to `timeoutSeconds` whole seconds for the connection to
// be established, looking at `cancel` every few tens of milliseconds. Returns a connected socket in
// blocking mode, or kNoSocket when the attempt failed, timed out or was cancelled. The socket has
// short keepalive timings: when the peer vanishes without closing (a crash, a pulled cable), a
// blocked receive fails within about 20 s of silence instead of waiting for ever.
SocketHandle ConnectTcp(Ipv4Address address, int port, int timeoutSeconds, const std::atomic<bool>& cancel);

// One blocking receive of at most `size` bytes: the count received, 0 when the peer closed the
// connection, negative on failure. Calls a signal interrupts (Linux) are retried.
long ReceiveSome(SocketHandle socket, char* buffer, std::size_t size);

// Waits up to `timeoutMs` for something to read (or the peer's close); false when nothing came.
bool WaitReadable(SocketHandle socket, int timeoutMs);

// Sends every byte or fails. A peer that went away gives false, never a signal.
bool SendAll(SocketHandle socket, const char* data, std::size_t size);

// Ends both directions. This is what wakes a thread blocked in ReceiveSome on the same socket:
// closing the descriptor from another thread does not.
void ShutdownSocket(SocketHandle socket);

void CloseSocket(SocketHandle socket);

// A listening socket on `address` (dotted IPv4) and `port`; port 0 picks a free one.
SocketHandle ListenTcp(const std::string& address, int port);

// Waits up to `timeoutMs` for a client: its socket, or kNoSocket when none came (or on failure).
SocketHandle AcceptClient(SocketHandle listener, int timeoutMs);

// The local port a socket is bound to, 0 when unknown.
int LocalPort(SocketHandle socket);

// The peer of a connected socket as address:port, empty when unknown.
std::string PeerName(SocketHandle socket);
