// Sockets set up as the program's never are, for peers that misbehave on purpose, over POSIX.
#include "RawSockets.h"

#include <cstdint>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

sockaddr_in Loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // Port and address go into the structure in network byte order, whatever the machine's own
    // order is.
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

} // namespace

SocketHandle ConnectWithTinyWindow(int port, const std::string& request) {
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    // Set before connecting, because TCP settles its window scaling during the handshake; a later
    // change could leave a larger window on offer.
    const int small = 4096;
    ::setsockopt(socket, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    const sockaddr_in address = Loopback(port);
    // An empty request also ends here, since sending nothing returns 0. The socket is closed
    // first, so the caller owns one only on success.
    if (::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::send(socket, request.data(), request.size(), 0) <= 0) {
        ::close(socket);
        return kNoSocket;
    }
    return socket;
}

SocketHandle ListenWithoutQueue() {
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    // Port 0 lets the system pick a free one, which the caller must then read from the socket.
    const sockaddr_in local = Loopback(0);
    if (::bind(listener, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0 ||
        ::listen(listener, 0) != 0) {
        ::close(listener);
        return kNoSocket;
    }
    return listener;
}
