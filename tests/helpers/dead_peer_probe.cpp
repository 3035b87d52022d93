// Runs inside a network namespace of its own (started under `unshare -n`): connects the real
// connection client to a server on the namespace's loopback, then makes the server vanish without
// a word reaching the client (the loopback is down while the server's socket is reset and closed),
// brings the loopback back with a new server on the same port, and measures how long the client
// takes to notice and reconnect. Prints "reconnected after N ms" and ends with 0, or says what went
// wrong and ends with 1. Argument: the settings file to use.

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include <net/if.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include "config/IniStore.h"
#include "config/Settings.h"
#include "intake/ConnectionClient.h"
#include "platform/Socket.h"
#include "support/LastStateSink.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kPort = 7931;
// Well above the keepalive's detection time, well below "for ever".
constexpr auto kReconnectBound = 45s;

CLastStateSink g_sink;

bool SetLoopbackUp(bool up) {
    const int control = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (control < 0) {
        return false;
    }
    ifreq request{};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    bool done = ::ioctl(control, SIOCGIFFLAGS, &request) == 0;
    if (done) {
        request.ifr_flags =
            static_cast<short>(up ? (request.ifr_flags | IFF_UP) : (request.ifr_flags & ~IFF_UP));
        done = ::ioctl(control, SIOCSIFFLAGS, &request) == 0;
    }
    ::close(control);
    return done;
}

// Closes with a reset, which the downed loopback swallows: the client hears nothing.
void VanishSilently(SocketHandle socket) {
    const linger abort{1, 0};
    ::setsockopt(socket, SOL_SOCKET, SO_LINGER, &abort, sizeof(abort));
    CloseSocket(socket);
}

int Fail(const char* what) {
    std::printf("%s\n", what);
    std::fflush(stdout);
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        return 2;
    }
    if (!SetLoopbackUp(true)) {
        return Fail("cannot bring the namespace's loopback up");
    }
    SocketHandle listener = ListenTcp("127.0.0.1", kPort);
    if (listener == kNoSocket) {
        return Fail("cannot listen on the namespace's loopback");
    }
    SetIniPath(argv[1]);
    CProgramSettings settings;
    settings.Update([](SettingsValues& values) {
        values.host = "127.0.0.1";
        values.port = kPort;
        values.reconnectSeconds = 3;
    });
    CConnectionClient connection(settings);
    connection.SetSink(&g_sink);
    connection.Start();
    const SocketHandle first = AcceptClient(listener, 10000);
    if (first == kNoSocket) {
        return Fail("the client did not connect");
    }
    for (const auto deadline = Clock::now() + 10s; g_sink.Last() != CONNECTION_CONNECTED;) {
        if (Clock::now() > deadline) {
            return Fail("the client did not report its connection");
        }
        std::this_thread::sleep_for(5ms);
    }

    if (!SetLoopbackUp(false)) {
        return Fail("cannot take the loopback down");
    }
    const auto vanished = Clock::now();
    VanishSilently(first);
    CloseSocket(listener);
    if (!SetLoopbackUp(true)) {
        return Fail("cannot bring the loopback back");
    }
    listener = ListenTcp("127.0.0.1", kPort);
    if (listener == kNoSocket) {
        return Fail("cannot listen again on the same port");
    }
    const auto bound = std::chrono::duration_cast<std::chrono::milliseconds>(kReconnectBound);
    const SocketHandle second = AcceptClient(listener, static_cast<int>(bound.count()));
    if (second == kNoSocket) {
        return Fail("the client did not reconnect: it still believes the vanished server is there");
    }
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - vanished);
    std::printf("reconnected after %lld ms\n", static_cast<long long>(took.count()));
    std::fflush(stdout);
    connection.Stop();
    CloseSocket(second);
    CloseSocket(listener);
    return 0;
}
