// The connection thread and the feed as real processes: ending cleanly, replays, vanished peers.
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "intake/ConnectionClient.h"
#include "support/ChildProcess.h"
#include "support/LoopbackServer.h"
#include "support/TempFolder.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const std::string kExitProbe = std::string(BREVANE_BIN_DIR) + "/connection_exit_probe";
const std::string kFeed = std::string(BREVANE_BIN_DIR) + "/brevane-feed";
const std::string kDeadPeerProbe = std::string(BREVANE_BIN_DIR) + "/dead_peer_probe";
const std::string kUnshare = "/usr/bin/unshare";

// Returning from main with the thread still running ends the process at once and without an
// abort, whether the thread is blocked reading from a silent peer or waiting between attempts.
TEST(ConnectionProcessTest, ProgramEndsPromptlyAndCleanlyAroundTheConnectionThread) {
    struct Case {
        const char* name;
        bool serverListens;
        int awaitedState;
    };
    const Case cases[] = {
        {"reading from a silent peer", true, CONNECTION_CONNECTED},
        {"waiting 60 s between attempts", false, CONNECTION_NOT_CONNECTED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        auto server = std::make_unique<CLoopbackServer>();
        const int port = server->Port();
        if (!c.serverListens) {
            server.reset();
        }
        ChildProcess probe(
            kExitProbe, {folder.File("Brevane.ini"), std::to_string(port), std::to_string(c.awaitedState)});
        if (c.serverListens) {
            ASSERT_TRUE(server->Accept());
        }
        ASSERT_EQ(probe.ReadLine(), "ready");
        const auto returned = Clock::now();
        EXPECT_EQ(probe.Wait(), 0);
        EXPECT_LT(Clock::now() - returned, 1s);
    }
}

// The stand-in replays a file byte for byte to a connecting client, then holds the connection
// until the client leaves, and stops cleanly on Ctrl-C.
TEST(ConnectionProcessTest, FeedReplaysAFileAndStopsOnInterrupt) {
    TempFolder folder;
    const std::string file = folder.File("lines.txt");
    WriteFileText(file, "first\r\nNFO:8 10KM\\00:01:00\nlast\n");
    int port = 0;
    {
        CLoopbackServer probe;
        port = probe.Port();
    }
    ChildProcess feed(kFeed, {"--port", std::to_string(port), "--replay", file, "--rate", "0"});
    ASSERT_EQ(feed.ReadLine(), "brevane-feed listening on 127.0.0.1:" + std::to_string(port));

    std::atomic<bool> cancel{false};
    const SocketHandle client = ConnectOnce("127.0.0.1", port, 2, cancel);
    ASSERT_NE(client, kNoSocket);
    EXPECT_NE(feed.ReadLine().find(" connected"), std::string::npos);
    CLineReader reader(client);
    std::string line;
    for (const char* expected : {"first", "NFO:8 10KM\\00:01:00", "last"}) {
        ASSERT_EQ(reader.ReadLine(line), ReadStatus::Line);
        EXPECT_EQ(line, expected);
    }
    EXPECT_FALSE(WaitReadable(client, 300)) << "a replay without --loop holds the connection, silent";
    CloseSocket(client);
    EXPECT_NE(feed.ReadLine().find("disconnected after 3 lines"), std::string::npos);

    feed.Signal(SIGINT);
    EXPECT_EQ(feed.ReadLine(), "brevane-feed stopped");
    EXPECT_EQ(feed.Wait(), 0);
}

// The timing computer crashes or its cable is pulled: nothing tells the client, which must still
// notice within a bounded time and reconnect once a server is back on the port. Played in a network
// namespace of its own, whose loopback the probe can take down.
TEST(ConnectionProcessTest, ClientReconnectsAfterItsPeerVanishedWithoutAWord) {
    if (std::system((kUnshare + " -n true >/dev/null 2>&1").c_str()) != 0) {
        GTEST_SKIP() << "unshare -n is not permitted here (it needs CAP_SYS_ADMIN): the client's "
                        "detection of a vanished peer is not tested";
    }
    TempFolder folder;
    ChildProcess probe(kUnshare, {"-n", kDeadPeerProbe, folder.File("Brevane.ini")});
    const std::string said = probe.ReadLine(60000);
    ASSERT_EQ(probe.Wait(), 0) << said;
    const long long ms = std::stoll(said.substr(said.rfind(' ', said.size() - 4) + 1));
    // First probe after 10 s of silence; 3 probes 3 s apart at the most.
    EXPECT_LT(ms, 25000) << said;
}

// Numbers the stand-in could not convert or pace are refused before it starts.
TEST(ConnectionProcessTest, FeedRefusesNumbersOutOfRange) {
    const std::pair<const char*, const char*> cases[] = {
        {"--port", "65536"}, {"--burst", "1e30"},   {"--seed", "4294967296"},
        {"--rate", "1e-9"},  {"--speed", "1e-300"}, {"--speed", "0"},
    };
    for (const auto& [option, value] : cases) {
        SCOPED_TRACE(std::string(option) + " " + value);
        ChildProcess feed(kFeed, {"--port", "0", option, value});
        if (!feed.ReadLine(5000).empty()) {
            ADD_FAILURE() << "the feed started";
            continue;
        }
        EXPECT_EQ(feed.Wait(), 2);
    }
}

} // namespace
