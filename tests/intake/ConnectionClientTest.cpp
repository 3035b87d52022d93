// The connection thread against a real server on loopback: lines, reconnections, stops, the gate.
#include "intake/ConnectionClient.h"

#include <atomic>
#include <chrono>
#include <climits>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "config/IniStore.h"
#include "config/Settings.h"
#include "support/LoopbackServer.h"
#include "support/SettingsSandbox.h"
#include "support/UnansweringPeer.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// What the connection thread handed over, in order, with when it arrived.
struct Delivery {
    // States and messages share this one field, and Count compares nothing else, so the two sets
    // of values must not overlap.
    int what; // a ConnectionState, or WM_RESULT_LINE / WM_INFO_LINE
    std::string line;
    Clock::time_point at;
};

// The connection thread writes here while the test thread reads, so both sides go through the
// mutex.
class CRecordingSink : public CConnectionSink {
public:
    void PostLine(WindowMessage message, std::string line) override { Record(message, std::move(line)); }
    void PostConnectionState(ConnectionState state) override { Record(state, {}); }

    // Returns a copy made under the lock, so a caller can walk it while more deliveries arrive.
    // Lines, Count and HasLine build on this copy and must not lock themselves, as the mutex is
    // not recursive.
    std::vector<Delivery> Deliveries() const {
        std::lock_guard lock(m_mutex);
        return m_deliveries;
    }
    std::vector<Delivery> Lines() const {
        std::vector<Delivery> lines;
        for (auto& d : Deliveries()) {
            if (d.what == WM_RESULT_LINE || d.what == WM_INFO_LINE) {
                lines.push_back(d);
            }
        }
        return lines;
    }
    int Count(int what) const {
        int count = 0;
        for (const auto& d : Deliveries()) {
            count += d.what == what;
        }
        return count;
    }
    // Compares the whole text, so HasLine("") asks for an empty line and does not match every
    // line.
    bool HasLine(const std::string& text) const {
        for (const auto& d : Lines()) {
            if (d.line == text) {
                return true;
            }
        }
        return false;
    }

private:
    // The time is taken under the lock, so the times never run backwards along the list.
    void Record(int what, std::string line) {
        std::lock_guard lock(m_mutex);
        m_deliveries.push_back({what, std::move(line), Clock::now()});
    }

    mutable std::mutex m_mutex;
    std::vector<Delivery> m_deliveries;
};

// The server is gone when this returns, so nothing listens on its port and a connect there is
// refused at once.
int FreePort() {
    CLoopbackServer closed;
    return closed.Port();
}

class ConnectionClientTest : public ::testing::Test {
protected:
    void SetUp() override { m_connection.SetSink(&m_sink); }
    // The thread is stopped before the sink and gate are taken away, so it cannot be in the middle
    // of calling them.
    void TearDown() override {
        m_connection.Stop();
        m_connection.SetSink(nullptr);
        m_connection.SetGate(nullptr);
    }

    // Tests that must tell an immediate retry from a timed one pass a period far longer than they
    // are willing to wait.
    void UsePort(int port, int reconnectSeconds = 10) {
        m_programSettings.Update([&](SettingsValues& values) {
            values.host = "127.0.0.1";
            values.port = port;
            values.reconnectSeconds = reconnectSeconds;
        });
    }

    // Sends `bytes` followed by a marker line and waits for the marker: every line before it has
    // been handed over by then. The lines that came since the previous marker.
    std::vector<Delivery> LinesFor(CLoopbackServer& server, const std::string& bytes) {
        // The number makes each marker unique, so HasLine cannot be satisfied by one from an
        // earlier call. `bytes` must end with a line feed or be empty; otherwise the marker would
        // be joined to the last line and never be found.
        const std::string marker = "end of case " + std::to_string(++m_case);
        EXPECT_TRUE(server.Send(bytes + marker + "\n"));
        EXPECT_TRUE(WaitUntil([&] { return m_sink.HasLine(marker); }));
        const std::vector<Delivery> all = m_sink.Lines();
        std::vector<Delivery> lines;
        // m_consumed keeps its place between calls. After "one" and the first marker, the loop
        // returns "one" and stops at index 1, and the increment below moves to 2, past the marker.
        // The size check ends the loop even if the marker never came.
        for (; m_consumed < all.size() && all[m_consumed].line != marker; ++m_consumed) {
            lines.push_back(all[m_consumed]);
        }
        ++m_consumed;
        return lines;
    }

    // The order of these members matters. The settings sandbox is in place before the program
    // settings are built, and the connection comes last because it refers to them; being destroyed
    // first, it never outlives its settings or the sink.
    SettingsSandbox m_settings;
    CRecordingSink m_sink;
    int m_case = 0;
    std::size_t m_consumed = 0;
    CProgramSettings m_programSettings;
    CConnectionClient m_connection{m_programSettings};
};

TEST_F(ConnectionClientTest, HandsOverEveryLineFramedAndKindedByTheNfoRule) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::pair<int, std::string>> lines;
    };
    const std::string longest(kMaxLineLength, 'x');
    // Only "NFO" followed by more text, as in "NFO:8", makes an information line here. The zero
    // byte case passes its length of 6 because a plain literal would end at the zero. After the 1
    // MB line the next one must arrive untouched, which shows that the rest of the long line was
    // skipped too.
    const Case cases[] = {
        {"CR LF ends a line", "abc\r\n", {{WM_RESULT_LINE, "abc"}}},
        {"NFO alone is a result line", "NFO\n", {{WM_RESULT_LINE, "NFO"}}},
        {"NFO:8 is an information line", "NFO:8 10KM\\00:12:30\n", {{WM_INFO_LINE, "NFO:8 10KM\\00:12:30"}}},
        {"CR LF alone is an empty result line", "\r\n", {{WM_RESULT_LINE, ""}}},
        {"every trailing CR goes, an inner one stays", "a\rb\r\r\n", {{WM_RESULT_LINE, "a\rb"}}},
        {"a zero byte ends the text", std::string("ab\0cd\n", 6), {{WM_RESULT_LINE, "ab"}}},
        {"a line of 4095 bytes arrives whole", longest + "\n", {{WM_RESULT_LINE, longest}}},
        {"a 1 MB line is dropped and the stream goes on",
         std::string(1 << 20, 'y') + "\nafter\n",
         {{WM_RESULT_LINE, "after"}}},
        {"several lines in one block keep their order",
         "one\ntwo\nNFO:30 x\n",
         {{WM_RESULT_LINE, "one"}, {WM_RESULT_LINE, "two"}, {WM_INFO_LINE, "NFO:30 x"}}},
    };

    // The server listens before Start, so the first attempt already finds it.
    CLoopbackServer server;
    UsePort(server.Port());
    ASSERT_TRUE(m_connection.Start());
    ASSERT_TRUE(server.Accept());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<int, std::string>> got;
        for (const auto& d : LinesFor(server, c.bytes)) {
            got.emplace_back(d.what, d.line);
        }
        EXPECT_EQ(got, c.lines);
    }
    EXPECT_EQ(server.Accepted(), 1) << "none of these ends the connection";
}

TEST_F(ConnectionClientTest, ReconnectsAtOnceAfterABareLineFeedOrAPeerThatCloses) {
    struct Case {
        const char* name;
        std::string bytes;
        bool peerCloses;
    };
    const Case cases[] = {
        {"bare LF: the client closes", "before\n\nlost\n", false},
        {"peer closes in the middle of a line", "before\nunfinished", true},
    };
    CLoopbackServer server;
    // With a period of 60 s, a connection within 2 s can only be the immediate retry.
    UsePort(server.Port(), 60);
    ASSERT_TRUE(m_connection.Start());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(server.Accept());
        ASSERT_TRUE(server.Send(c.bytes));
        if (c.peerCloses) {
            // The peer drops only after "before" was handed over, so what is left at the client is
            // the unfinished line.
            EXPECT_TRUE(WaitUntil([&] { return m_sink.HasLine("before"); }));
            server.DropClient();
        } else {
            EXPECT_TRUE(server.WaitClientClosed());
        }
        // The new attempt follows at once, not after the 60 s wait.
        EXPECT_TRUE(server.Accept(2s));
    }
    // "lost" came behind the bare line feed and goes with the connection, "unfinished" never got
    // its line end, and the bare line feed itself is not delivered as an empty line.
    for (const char* never : {"lost", "unfinished", ""}) {
        EXPECT_FALSE(m_sink.HasLine(never)) << never;
    }
}

TEST_F(ConnectionClientTest, WithoutServerAlternatesConnectingAndNotConnectedOncePerPeriod) {
    UsePort(FreePort(), 1);
    ASSERT_TRUE(m_connection.Start());
    // The first attempt starts at once, so the third comes after about two periods of 1 s.
    ASSERT_TRUE(WaitUntil([&] { return m_sink.Count(CONNECTION_CONNECTING) >= 3; }, 6s));
    m_connection.Stop();

    std::vector<Delivery> states = m_sink.Deliveries();
    // Three attempts with the two failures between them make five deliveries.
    ASSERT_GE(states.size(), 5u);
    for (std::size_t i = 0; i < states.size(); ++i) {
        EXPECT_EQ(states[i].what, i % 2 == 0 ? CONNECTION_CONNECTING : CONNECTION_NOT_CONNECTED) << i;
    }
    // A refused connect fails at once, so attempts are one reconnect period (1 s) apart.
    for (std::size_t i = 2; i + 1 < states.size(); i += 2) {
        // Attempts are at the even places, so two places back is the previous attempt. The loop
        // leaves out a last attempt that has no outcome yet. The lower bound of 900 ms allows for
        // timer tolerance.
        const auto gap = states[i].at - states[i - 2].at;
        EXPECT_GE(gap, 900ms) << i;
        EXPECT_LT(gap, 2s) << i;
    }
}

TEST_F(ConnectionClientTest, ReconnectSecondsOfZeroOrLessRetryWithoutWaiting) {
    for (const int seconds : {0, -3}) {
        SCOPED_TRACE(seconds);
        UsePort(FreePort(), seconds);
        // The sink keeps the deliveries of earlier rounds, so each round counts from where it
        // began. Ten attempts in 2 s would be impossible with even a 1 s wait.
        const int before = m_sink.Count(CONNECTION_CONNECTING);
        ASSERT_TRUE(m_connection.Start());
        EXPECT_TRUE(WaitUntil([&] { return m_sink.Count(CONNECTION_CONNECTING) >= before + 10; }, 2s));
        m_connection.Stop();
    }
}

TEST_F(ConnectionClientTest, AVeryLongReconnectPeriodStillWaits) {
    // Four steps per second of these periods do not fit in an int.
    for (const int seconds : {600000000, INT_MAX}) {
        SCOPED_TRACE(seconds);
        UsePort(FreePort(), seconds);
        // One more attempt than this is expected, the first of the round. A step count that
        // overflowed to a negative number would act like the period of -3 above and retry without
        // pause.
        const int attempts = m_sink.Count(CONNECTION_CONNECTING);
        const int failures = m_sink.Count(CONNECTION_NOT_CONNECTED);
        ASSERT_TRUE(m_connection.Start());
        ASSERT_TRUE(WaitUntil([&] { return m_sink.Count(CONNECTION_NOT_CONNECTED) > failures; }));
        // The wait is meant to run out: 300 ms must pass without a second attempt.
        EXPECT_FALSE(WaitUntil([&] { return m_sink.Count(CONNECTION_CONNECTING) > attempts + 1; }, 300ms));
        m_connection.Stop();
    }
}

TEST_F(ConnectionClientTest, ANewPortEndsTheWaitBetweenAttempts) {
    UsePort(FreePort(), 60);
    ASSERT_TRUE(m_connection.Start());
    // The first failure shows that the thread has entered its 60 s wait.
    ASSERT_TRUE(WaitUntil([&] { return m_sink.Count(CONNECTION_NOT_CONNECTED) == 1; }));

    CLoopbackServer server;
    // The clock is read before the change, so the measured time includes all of the thread's
    // reaction.
    const auto changed = Clock::now();
    m_programSettings.Update([&](SettingsValues& values) { values.port = server.Port(); });
    ASSERT_TRUE(server.Accept(2s));
    ASSERT_TRUE(WaitUntil([&] { return m_sink.Count(CONNECTION_CONNECTED) == 1; }));
    // The server sends no lines, so the last delivery is the connected state. The 600 ms leave
    // room for one 250 ms check and the connect itself.
    EXPECT_LT(m_sink.Deliveries().back().at - changed, 600ms) << "the next 250 ms check sees the change";
}

TEST_F(ConnectionClientTest, ConnectTimeOutBelowOneIsStoredBackAsTwo) {
    struct Case {
        const char* stored;
        const char* written;
    };
    // Zero, a negative number and an empty value all end as 2, while 7 is kept.
    const Case cases[] = {{"0", "2"}, {"-5", "2"}, {"", "2"}, {"7", "7"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // The value goes straight into the stored settings, while the one in memory is set to 2.
        // The "7" case must end with 7 in memory as well, which shows that the connection reads
        // the stored value.
        WriteIniString(SettingsKeys::kConnection, SettingsKeys::kTimeoutConnectSeconds, c.stored);
        m_programSettings.Update([](SettingsValues& values) { values.timeoutConnectSeconds = 2; });
        UsePort(FreePort(), 60);
        const int before = m_sink.Count(CONNECTION_NOT_CONNECTED);
        ASSERT_TRUE(m_connection.Start());
        // By the time an attempt has failed, its time-out has been read and, where needed, written
        // back. The thread is then stopped before the stored value is compared.
        ASSERT_TRUE(WaitUntil([&] { return m_sink.Count(CONNECTION_NOT_CONNECTED) > before; }));
        m_connection.Stop();
        EXPECT_EQ(ReadIniString(SettingsKeys::kConnection, SettingsKeys::kTimeoutConnectSeconds, "?"),
                  c.written);
        EXPECT_EQ(m_programSettings.Values().timeoutConnectSeconds, std::stoi(c.written));
    }
}

TEST_F(ConnectionClientTest, StopReturnsPromptlyInEveryPhaseAndNothingArrivesAfterwards) {
    enum class Phase { Reading, Connecting, Waiting };
    struct Case {
        const char* name;
        Phase phase;
    };
    const Case cases[] = {
        {"connected to a silent peer", Phase::Reading},
        {"connecting to a peer that never answers", Phase::Connecting},
        {"waiting 60 s between attempts", Phase::Waiting},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CLoopbackServer server;
        std::unique_ptr<CUnansweringPeer> unanswering;
        // The connect time-out of 30 s and the period of 60 s are far above the 1 s allowed to
        // Stop, so neither can run out and make a slow stop look prompt.
        WriteIniInt(SettingsKeys::kConnection, SettingsKeys::kTimeoutConnectSeconds, 30);
        if (c.phase == Phase::Reading) {
            UsePort(server.Port(), 60);
        } else if (c.phase == Phase::Connecting) {
            // This peer has to live until after Stop, so it is held outside the branch that
            // creates it.
            unanswering = std::make_unique<CUnansweringPeer>();
            UsePort(unanswering->Port(), 60);
        } else {
            UsePort(FreePort(), 60);
        }
        // Earlier rounds left their states in the sink. Without a new attempt counted first, an
        // old last state could pass for the one awaited.
        const int connectingBefore = m_sink.Count(CONNECTION_CONNECTING);
        ASSERT_TRUE(m_connection.Start());
        const int awaited = c.phase == Phase::Reading   ? CONNECTION_CONNECTED
                            : c.phase == Phase::Waiting ? CONNECTION_NOT_CONNECTED
                                                        : CONNECTION_CONNECTING;
        ASSERT_TRUE(WaitUntil([&] {
            const auto all = m_sink.Deliveries();
            return m_sink.Count(CONNECTION_CONNECTING) > connectingBefore && all.back().what == awaited;
        }));
        // The last step each phase shows before its blocking call: a line read and handed over
        // means the thread is back at its receive.
        if (c.phase == Phase::Reading) {
            ASSERT_TRUE(server.Accept());
            ASSERT_EQ(LinesFor(server, "").size(), 0u);
        }

        const auto started = Clock::now();
        m_connection.Stop();
        EXPECT_LT(Clock::now() - started, 1s);
        EXPECT_FALSE(m_connection.IsRunning());
        if (c.phase == Phase::Reading) {
            EXPECT_TRUE(server.WaitClientClosed()) << "the socket is closed";
        }
    }
}

TEST_F(ConnectionClientTest, StopOrANewSinkWhileLinesStreamInEndsTheDeliveries) {
    struct Case {
        const char* name;
        bool stops;
    };
    const Case cases[] = {
        {"stop", true},
        {"another sink", false},
    };
    for (const auto& c : cases) {
        // Both sinks belong to one round. The Stop at the end of the round ends the thread before
        // they go out of scope.
        CRecordingSink next;
        SCOPED_TRACE(c.name);
        CRecordingSink sink;
        m_connection.SetSink(&sink);
        CLoopbackServer server;
        UsePort(server.Port(), 60);
        ASSERT_TRUE(m_connection.Start());
        ASSERT_TRUE(server.Accept());
        std::atomic<bool> sending{true};
        std::thread sender([&] {
            while (sending && server.Send("RES:1 streaming line\n")) {
            }
        });
        // A thousand lines show that deliveries are in full flow when the stop or the change of
        // sink falls among them.
        ASSERT_TRUE(WaitUntil([&] { return sink.Lines().size() > 1000; }));
        if (c.stops) {
            m_connection.Stop();
        } else {
            m_connection.SetSink(&next);
        }
        // Counted only after the call has returned: a delivery under way during the call is
        // allowed, one after it is not.
        const std::size_t delivered = sink.Deliveries().size();
        // Stopped, the thread has ended; with another sink, the lines that follow go there.
        if (c.stops) {
            EXPECT_FALSE(m_connection.IsRunning());
        } else {
            // A hundred lines at the new sink give the thread ample chance to misplace one, so the
            // unchanged count of the old sink means something.
            ASSERT_TRUE(WaitUntil([&] { return next.Lines().size() > 100; }));
        }
        EXPECT_EQ(sink.Deliveries().size(), delivered) << "nothing arrives once it returned";
        m_connection.Stop(); // the client's close ends a send in progress
        sending = false;
        sender.join();
    }
}

// A gate the test opens and closes, as a queue that fills and drains.
class CTestGate : public CLineGate {
public:
    explicit CTestGate(CConnectionClient& connection) : m_connection(connection) {}
    // Called on the connection thread. Counting the refusals lets the test wait until the thread
    // has really met the closed gate, not just assume it has.
    bool HasRoom() const override {
        if (!m_open) {
            ++m_refusals;
        }
        return m_open;
    }
    // How many times the thread found it closed.
    int Refusals() const { return m_refusals; }
    // The gate is opened before the thread is told. The other way round, the thread could wake,
    // still find it closed and go back to waiting.
    void Open() {
        m_open = true;
        m_connection.RoomMade();
    }
    void Close() { m_open = false; }

private:
    CConnectionClient& m_connection;
    // The test thread changes this and the connection thread reads it, hence the atomics.
    std::atomic<bool> m_open{true};
    mutable std::atomic<int> m_refusals{0};
};

TEST_F(ConnectionClientTest, AClosedGateHoldsTheLinesBackUntilItOpensAndLosesNone) {
    CTestGate gate(m_connection);
    m_connection.SetGate(&gate);
    CLoopbackServer server;
    UsePort(server.Port(), 60);
    ASSERT_TRUE(m_connection.Start());
    ASSERT_TRUE(server.Accept());
    ASSERT_EQ(LinesFor(server, "first\n").size(), 1u);

    gate.Close();
    ASSERT_TRUE(server.Send("held 1\nheld 2\n"));
    // A refusal shows that the thread has come to the closed gate, so the missing line is held
    // back and not merely late.
    ASSERT_TRUE(WaitUntil([&] { return gate.Refusals() > 0; }));
    EXPECT_FALSE(m_sink.HasLine("held 1")) << "nothing passes a closed gate";
    gate.Open();
    // Sending only the marker collects what came since the last one, which is the two held lines
    // in their order.
    const std::vector<Delivery> lines = LinesFor(server, "");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].line, "held 1");
    EXPECT_EQ(lines[1].line, "held 2");

    // A stop ends the wait at a closed gate.
    gate.Close();
    // Refusals from the first half still count, so the second wait looks for a new one.
    const int refused = gate.Refusals();
    ASSERT_TRUE(server.Send("never\n"));
    ASSERT_TRUE(WaitUntil([&] { return gate.Refusals() > refused; }));
    const auto started = Clock::now();
    m_connection.Stop();
    EXPECT_LT(Clock::now() - started, 1s);
    EXPECT_FALSE(m_sink.HasLine("never"));
}

} // namespace
