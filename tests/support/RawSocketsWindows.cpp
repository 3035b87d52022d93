// Sockets set up as the program's never are, for peers that misbehave on purpose, over Winsock.
#include "RawSockets.h"

#include <winsock2.h>

namespace {

sockaddr_in Loopback(int port) {
    // Starts the socket layer, which Windows needs before the first socket.
    ResolveIpv4("127.0.0.1");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<u_short>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

} // namespace

SocketHandle ConnectWithTinyWindow(int port, const std::string& request) {
    // Comes before the socket call because Loopback also starts the socket layer, without which
    // ::socket fails.
    const sockaddr_in address = Loopback(port);
    const SOCKET socket = ::socket(AF_INET, SOCK_STREAM, 0);
    // Set before connecting, so that the small buffer already limits the window offered in the
    // handshake.
    const int small = 4096;
    ::setsockopt(socket, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&small), sizeof small);
    if (::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::send(socket, request.data(), static_cast<int>(request.size()), 0) <= 0) {
        ::closesocket(socket);
        return kNoSocket;
    }
    return static_cast<SocketHandle>(socket);
}

SocketHandle ListenWithoutQueue() {
    // The address again comes first, to start the socket layer; port 0 lets the system pick a free
    // port.
    const sockaddr_in local = Loopback(0);
    const SOCKET listener = ::socket(AF_INET, SOCK_STREAM, 0);
    if (::bind(listener, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0 ||
        ::listen(listener, 0) != 0) {
        ::closesocket(listener);
        return kNoSocket;
    }
    return static_cast<SocketHandle>(listener);
}
