// How fast received lines reach the sink, beside a plain receive loop over the same bytes, and
// how long a line takes from send to sink when the timing software sends 1,000 lines a second.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "config/IniStore.h"
#include "config/Settings.h"
#include "feed/FeedGenerator.h"
#include "intake/ConnectionClient.h"
#include "platform/Socket.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr long long kBurstLines = 500000;

// The generated race's detection and result lines, repeated to `count` lines, as one block.
std::string BurstBytes(long long count) {
    // Keeps just the lines that start with kq06 or RES:1. At least one must be left, since the
    // repetition below takes an index modulo the number kept.
    std::vector<std::string> results;
    for (auto& line : GenerateLiveRace(7931)) {
        if (line.text.starts_with("kq06") || line.text.starts_with("RES:1")) {
            results.push_back(line.text);
        }
    }
    std::string bytes;
    for (long long i = 0; i < count; ++i) {
        // Wraps round the kept lines: with 3 of them, i = 7 takes index 1. Each line gets its own
        // newline, so the block holds exactly `count` lines.
        bytes += results[static_cast<std::size_t>(i) % results.size()];
        bytes += '\n';
    }
    return bytes;
}

// Built on the first call and kept for the run. Both throughput benchmarks call it before their
// timed loop, so generating the race is not measured and both send identical bytes.
const std::string& Burst() {
    static const std::string bytes = BurstBytes(kBurstLines);
    return bytes;
}

class CCountingSink : public CConnectionSink {
public:
    void PostLine(WindowMessage, std::string line) override {
        benchmark::DoNotOptimize(line.data());
        // Relaxed order is enough: the waiting thread reads nothing but the count, so no other
        // data depends on this increment being seen in order.
        m_lines.fetch_add(1, std::memory_order_relaxed);
    }
    void PostConnectionState(ConnectionState) override {}
    long long Lines() const { return m_lines.load(std::memory_order_relaxed); }

private:
    std::atomic<long long> m_lines{0};
};

// The connection thread against a listener on 127.0.0.1, with a settings file of its own.
class CClientUnderTest {
public:
    // Port 0 lets the system choose a free port, which LocalPort then reads back for the settings.
    // Listening comes before Start(), so the client has something to connect to.
    explicit CClientUnderTest(CConnectionSink& sink) : m_listener(ListenTcp("127.0.0.1", 0)) {
        SetIniPath("/tmp/brevane-connection-bench.ini");
        const int port = LocalPort(m_listener);
        m_settings.Update([port](SettingsValues& values) {
            values.host = "127.0.0.1";
            values.port = port;
        });
        // Settings and sink are both in place before Start(), so the connection begins with the
        // right port and no line can come in ahead of its sink.
        m_connection.SetSink(&sink);
        m_connection.Start();
        m_peer = AcceptClient(m_listener, 5000);
    }
    ~CClientUnderTest() {
        // Stop() goes first, while the sink and both sockets still exist. The sink belongs to the
        // caller and must outlive this object, which is why the benchmarks declare it earlier.
        m_connection.Stop();
        m_connection.SetSink(nullptr);
        CloseSocket(m_peer);
        CloseSocket(m_listener);
    }
    SocketHandle Peer() const { return m_peer; }

private:
    SocketHandle m_listener;
    SocketHandle m_peer = kNoSocket;
    // Declared before m_connection, which is constructed with it; members are destroyed in
    // reverse, so the settings also outlast the connection.
    CProgramSettings m_settings;
    CConnectionClient m_connection{m_settings};
};

// Returns on the count alone, so the caller must have at least `lines` complete lines on their
// way.
void WaitFor(const CCountingSink& sink, long long lines) {
    while (sink.Lines() < lines) {
        std::this_thread::yield();
    }
}

void BM_LinesToSink(benchmark::State& state) {
    const std::string& bytes = Burst();
    for (auto _ : state) {
        CCountingSink sink;
        CClientUnderTest client(sink);
        // Sends from its own thread while this one waits on the count. Creating and closing the
        // client falls inside the timed loop too, spread over 500,000 lines.
        std::thread sender([&] { SendAll(client.Peer(), bytes.data(), bytes.size()); });
        WaitFor(sink, kBurstLines);
        sender.join();
    }
    state.SetItemsProcessed(state.iterations() * kBurstLines);
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(bytes.size()));
}
// Real time, because the work is done on other threads and this thread's CPU time would not show
// it.
BENCHMARK(BM_LinesToSink)->Unit(benchmark::kMillisecond)->UseRealTime();

// The physical reference: the same bytes read by a plain receive loop, nothing else done.
void BM_RawReceiveLoop(benchmark::State& state) {
    const std::string& bytes = Burst();
    const SocketHandle listener = ListenTcp("127.0.0.1", 0);
    const Ipv4Address loopback = *ResolveIpv4("127.0.0.1");
    std::vector<char> block(64 * 1024);
    for (auto _ : state) {
        std::atomic<bool> cancel{false};
        const SocketHandle receiver = ConnectTcp(loopback, LocalPort(listener), 2, cancel);
        const SocketHandle peer = AcceptClient(listener, 5000);
        // Needs a second thread: the block is far larger than the socket buffers, so a blocking
        // send from this thread would wait for a reader that never gets to run.
        std::thread sender([&] { SendAll(peer, bytes.data(), bytes.size()); });
        std::size_t received = 0;
        while (received < bytes.size()) {
            const long count = ReceiveSome(receiver, block.data(), block.size());
            // Zero means the peer closed and a negative count an error; either ends the loop
            // early.
            if (count <= 0) {
                break;
            }
            received += static_cast<std::size_t>(count);
        }
        sender.join();
        CloseSocket(peer);
        CloseSocket(receiver);
    }
    CloseSocket(listener);
    state.SetItemsProcessed(state.iterations() * kBurstLines);
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(bytes.size()));
}
BENCHMARK(BM_RawReceiveLoop)->Unit(benchmark::kMillisecond)->UseRealTime();

// Each line carries its send time in the first payload field; the sink notes how long it took.
class CLatencySink : public CConnectionSink {
public:
    void PostLine(WindowMessage, std::string line) override {
        // Read before the parse and the lock, so neither adds to the measured time.
        const auto now = Clock::now().time_since_epoch().count();
        // Skips the six characters of "RES:1 "; strtoll then stops at the backslash that opens the
        // payload, so "RES:1 123456\09:41" gives 123456.
        const long long sent = std::strtoll(line.c_str() + 6, nullptr, 10);
        std::lock_guard lock(m_mutex);
        m_latenciesNs.push_back(now - sent);
    }
    void PostConnectionState(ConnectionState) override {}
    std::vector<long long> Latencies() {
        std::lock_guard lock(m_mutex);
        return m_latenciesNs;
    }

private:
    std::mutex m_mutex;
    std::vector<long long> m_latenciesNs;
};

void BM_LatencyAt1000LinesPerSecond(benchmark::State& state) {
    constexpr int kLines = 3000;
    const std::string payload =
        "\\09:41:12.35\\2\\5.0\\FRA\\10KM\\12\\3\\9\\42\\Lef\xE8vre\\H\xE9l\xE8ne\\F\\SEF\\Senior Femme\\AC "
        "Lyon\\00:21:40\\20\\2\\00:02:11\\00:00:04\\#U2\\301157\\Lyon\\\\AVG:[13.85 km/h]\n";
    std::vector<long long> latencies;
    for (auto _ : state) {
        CLatencySink sink;
        CClientUnderTest client(sink);
        auto next = Clock::now();
        for (int i = 0; i < kLines; ++i) {
            // Advances from the planned time, not from now, so one late wake-up does not shift the
            // rest: the overdue lines go out at once and the average rate holds.
            next += std::chrono::milliseconds(1);
            std::this_thread::sleep_until(next);
            // Stamped after the sleep, so a late wake-up does not count as latency.
            const std::string line =
                "RES:1 " + std::to_string(Clock::now().time_since_epoch().count()) + payload;
            SendAll(client.Peer(), line.data(), line.size());
        }
        while (sink.Latencies().size() < static_cast<std::size_t>(kLines)) {
            std::this_thread::yield();
        }
        latencies = sink.Latencies();
    }
    std::sort(latencies.begin(), latencies.end());
    // Needs sorted, non-empty data. The index is cut down to a whole number: for 3,000 values,
    // 0.50 gives 1499, 0.99 gives 2969 and 1.0 gives 2999, the largest. Dividing by 1,000 turns
    // nanoseconds into microseconds.
    auto percentile = [&](double p) {
        return static_cast<double>(latencies[static_cast<std::size_t>(p * (latencies.size() - 1))]) / 1000.0;
    };
    state.counters["p50_us"] = percentile(0.50);
    state.counters["p99_us"] = percentile(0.99);
    state.counters["max_us"] = percentile(1.0);
}
// One iteration already lasts about three seconds at this pace, and the counters describe a single
// run of 3,000 latencies.
BENCHMARK(BM_LatencyAt1000LinesPerSecond)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
