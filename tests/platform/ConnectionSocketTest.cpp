// The TCP socket operations on loopback: names, connects, refusals, time-outs and shutdowns.
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Socket.h"
#include "support/LoopbackServer.h"
#include "support/UnansweringPeer.h"

namespace {

using namespace std::chrono_literals;

// Dereferenced without a check before any test runs, so resolving a dotted address must succeed
// during static initialisation.
const Ipv4Address kLoopback = *ResolveIpv4("127.0.0.1");

TEST(ConnectionSocketTest, ResolvesDottedAddressesAndNames) {
    struct Case {
        const char* host;
        bool resolves;
    };
    // The name localhost must give the same address as 127.0.0.1. The top-level domain .invalid is
    // reserved and never resolves, so that case does not depend on the network's names.
    const Case cases[] = {
        {"127.0.0.1", true},
        {"localhost", true},
        {"", false},
        {"host.that.does.not.exist.invalid", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host);
        const auto address = ResolveIpv4(c.host);
        EXPECT_EQ(address.has_value(), c.resolves);
        if (address && c.resolves) {
            EXPECT_EQ(address->value, kLoopback.value);
        }
    }
}

TEST(ConnectionSocketTest, ConnectsAndCarriesBytesToTheReceiver) {
    CLoopbackServer server;
    std::atomic<bool> cancel{false};
    // The connect can finish before the server calls Accept, because the system completes the TCP
    // handshake for a listening socket. That lets one thread play both sides.
    const SocketHandle client = ConnectTcp(kLoopback, server.Port(), 2, cancel);
    ASSERT_NE(client, kNoSocket);
    ASSERT_TRUE(server.Accept());
    ASSERT_TRUE(server.Send("abc\n"));
    char buffer[16];
    std::string received;
    // TCP keeps no message boundaries, so the four bytes may arrive in several pieces. The loop
    // collects them and stops the test on a close or an error.
    while (received.size() < 4) {
        const long count = ReceiveSome(client, buffer, sizeof(buffer));
        ASSERT_GT(count, 0);
        received.append(buffer, static_cast<std::size_t>(count));
    }
    EXPECT_EQ(received, "abc\n");
    server.DropClient();
    EXPECT_EQ(ReceiveSome(client, buffer, sizeof(buffer)), 0) << "a closed peer reads as 0 bytes";
    CloseSocket(client);
}

TEST(ConnectionSocketTest, RefusesPortsWhereNothingListensAndInvalidPorts) {
    int freePort = 0;
    {
        // The server picks a port and gives it up at the end of this block, which leaves a number
        // on which nothing listens any more.
        CLoopbackServer closed;
        freePort = closed.Port();
    }
    std::atomic<bool> cancel{false};
    // 0, -1 and 65536 lie outside the usable range of 1 to 65535. They must be refused rather than
    // cut down to 16 bits, where 65536 would become 0.
    for (const int port : {freePort, 0, -1, 65536}) {
        SCOPED_TRACE(port);
        EXPECT_EQ(ConnectTcp(kLoopback, port, 1, cancel), kNoSocket);
    }
}

TEST(ConnectionSocketTest, PendingConnectGivesUpAtItsTimeOutOrWhenCancelled) {
    CUnansweringPeer peer;
    std::atomic<bool> cancel{false};

    auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(ConnectTcp(kLoopback, peer.Port(), 1, cancel), kNoSocket);
    auto waited = std::chrono::steady_clock::now() - started;
    // The lower bound is 100 ms under the full second to tolerate timer granularity. It rules out
    // an immediate refusal, which would also return kNoSocket.
    EXPECT_GE(waited, 900ms) << "the whole second is waited";
    EXPECT_LT(waited, 3s);

    // Sets the flag from a second thread while the main thread is inside ConnectTcp, which
    // therefore has to look at it during its wait and not just at the start.
    std::thread canceller([&] {
        std::this_thread::sleep_for(100ms);
        cancel = true;
    });
    started = std::chrono::steady_clock::now();
    EXPECT_EQ(ConnectTcp(kLoopback, peer.Port(), 30, cancel), kNoSocket);
    waited = std::chrono::steady_clock::now() - started;
    canceller.join();
    EXPECT_LT(waited, 2s) << "a cancel ends a 30-second wait";
}

TEST(ConnectionSocketTest, ShutdownWakesAReceiveBlockedInAnotherThread) {
    CLoopbackServer server;
    std::atomic<bool> cancel{false};
    const SocketHandle client = ConnectTcp(kLoopback, server.Port(), 2, cancel);
    ASSERT_NE(client, kNoSocket);
    ASSERT_TRUE(server.Accept());

    std::atomic<bool> woke{false};
    std::thread reader([&] {
        char buffer[64];
        ReceiveSome(client, buffer, sizeof(buffer));
        woke = true;
    });
    std::this_thread::sleep_for(50ms); // let the reader block; the result holds either way
    // Shutdown ends the blocked receive but leaves the handle valid. The handle is closed after
    // the reader has been joined, so its number cannot be reused while that thread may still be
    // reading from it.
    ShutdownSocket(client);
    EXPECT_TRUE(WaitUntil([&] { return woke.load(); }, 2s));
    reader.join();
    CloseSocket(client);
}

} // namespace
