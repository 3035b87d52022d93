// Serves a generated race, a replayed day or a burst of lines to local clients, as timing software would.
#include "feed/FeedServer.h"

#include <chrono>
#include <cstdio>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/Socket.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPollMs = 100;
constexpr std::size_t kBurstChunkBytes = 64 * 1024;
// Between two rounds of a looped race, so that the last podium can be read.
constexpr std::int64_t kRoundPauseMs = 10000;

std::mutex g_printMutex;

void Say(const FeedOptions& options, const std::string& text) {
    if (!options.announce) {
        return;
    }
    std::lock_guard lock(g_printMutex);
    std::printf("%s\n", text.c_str());
    std::fflush(stdout);
}

struct Client {
    std::mutex mutex; // guards socket between the client's thread and a stop
    SocketHandle socket = kNoSocket;
    std::string name;
    std::thread thread;
    std::atomic<bool> done{false};
    long long sent = 0;
};

// Sleeps until `atMs` of the client's clock; false when the client went away or a stop came.
bool WaitUntilDue(Client& client, Clock::time_point origin, double speed, std::int64_t atMs,
                  const std::atomic<bool>& stop) {
    for (;;) {
        if (stop) {
            return false;
        }
        const auto due = origin + std::chrono::microseconds(static_cast<std::int64_t>(atMs * 1000.0 / speed));
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(due - Clock::now()).count();
        if (left <= 0) {
            return true;
        }
        if (WaitReadable(client.socket, static_cast<int>(std::min<std::int64_t>(left, kPollMs)))) {
            char scratch[512];
            if (ReceiveSome(client.socket, scratch, sizeof(scratch)) <= 0) {
                return false; // the client closed: we only ever send, so reads mean nothing else
            }
        }
    }
}

// Holds the connection open without a word until the client closes it or a stop comes.
void HoldSilently(Client& client, const std::atomic<bool>& stop) {
    while (!stop) {
        if (WaitReadable(client.socket, kPollMs)) {
            char scratch[512];
            if (ReceiveSome(client.socket, scratch, sizeof(scratch)) <= 0) {
                return;
            }
        }
    }
}

bool SendLines(Client& client, const std::vector<std::string>& lines) {
    std::string bytes;
    for (const auto& line : lines) {
        bytes += line;
        bytes += '\n';
    }
    if (!SendAll(client.socket, bytes.data(), bytes.size())) {
        return false;
    }
    client.sent += static_cast<long long>(lines.size());
    return true;
}

// Plays a schedule from the client's connection on, once (then holds the connection) or looped.
void PlayReplay(Client& client, const FeedOptions& options, const std::atomic<bool>& stop) {
    CFeedSchedule schedule(options.replayLines);
    auto origin = Clock::now();
    for (;;) {
        if (schedule.Finished()) {
            if (!options.loop || options.replayLines.empty()) {
                HoldSilently(client, stop);
                return;
            }
            schedule.Restart();
            origin = Clock::now();
        }
        if (!WaitUntilDue(client, origin, options.speed, schedule.NextDueMs(), stop)) {
            return;
        }
        const auto elapsedMs = std::chrono::duration<double, std::milli>(Clock::now() - origin);
        if (!SendLines(client,
                       schedule.TakeDue(static_cast<std::int64_t>(elapsedMs.count() * options.speed)))) {
            return;
        }
    }
}

// The live race: every client sees the same race clock, started with the server, and joins it
// where it is. A looped race starts a new meeting (the next seed) after a pause.
void PlayRace(Client& client, const FeedOptions& options, Clock::time_point serverStart,
              const std::atomic<bool>& stop) {
    std::uint32_t round = 0;
    auto origin = serverStart;
    for (;;) {
        std::vector<FeedLine> race = GenerateLiveRace(options.seed + round);
        if (options.leadBeforeFirstResultMs) {
            race = StartNearFirstResult(std::move(race), *options.leadBeforeFirstResultMs);
        }
        CFeedSchedule schedule(std::move(race));
        const auto joinedMs = static_cast<std::int64_t>(
            std::chrono::duration<double, std::milli>(Clock::now() - origin).count() * options.speed);
        schedule.TakeDue(joinedMs - 1); // what happened before this client came
        std::int64_t lastMs = 0;
        while (!schedule.Finished()) {
            lastMs = schedule.NextDueMs();
            if (!WaitUntilDue(client, origin, options.speed, lastMs, stop) ||
                !SendLines(client, schedule.TakeDue(lastMs))) {
                return;
            }
        }
        if (!options.loop) {
            return;
        }
        origin += std::chrono::microseconds(
            static_cast<std::int64_t>((lastMs + kRoundPauseMs) * 1000.0 / options.speed));
        ++round;
    }
}

// N result lines of the generated race, as fast as the socket takes them.
void PlayBurst(Client& client, const FeedOptions& options, const std::atomic<bool>& stop) {
    std::vector<std::string> results;
    for (auto& line : GenerateLiveRace(options.seed)) {
        if (line.text.starts_with("kq06") || line.text.starts_with("RES:1")) {
            results.push_back(std::move(line.text));
        }
    }
    std::string chunk;
    for (long long i = 0; i < options.burstLines && !stop; ++i) {
        chunk += results[static_cast<std::size_t>(i) % results.size()];
        chunk += '\n';
        if (chunk.size() >= kBurstChunkBytes || i + 1 == options.burstLines) {
            if (!SendAll(client.socket, chunk.data(), chunk.size())) {
                return;
            }
            client.sent = i + 1;
            chunk.clear();
        }
    }
}

void ServeClient(Client& client, const FeedOptions& options, Clock::time_point serverStart,
                 const std::atomic<bool>& stop) {
    switch (options.mode) {
    case FeedMode::Replay:
        PlayReplay(client, options, stop);
        break;
    case FeedMode::Race:
        PlayRace(client, options, serverStart, stop);
        break;
    case FeedMode::Burst:
        PlayBurst(client, options, stop);
        break;
    }
    {
        std::lock_guard lock(client.mutex);
        CloseSocket(client.socket);
        client.socket = kNoSocket;
    }
    Say(options, "client " + client.name + " disconnected after " + std::to_string(client.sent) + " lines");
    client.done = true;
}

void JoinFinished(std::list<std::unique_ptr<Client>>& clients) {
    for (auto it = clients.begin(); it != clients.end();) {
        if ((*it)->done) {
            (*it)->thread.join();
            it = clients.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace

bool RunFeedServer(const FeedOptions& options, const std::atomic<bool>& stop) {
    const SocketHandle listener = ListenTcp("127.0.0.1", options.port);
    if (listener == kNoSocket) {
        std::fprintf(stderr, "brevane-feed: cannot listen on 127.0.0.1:%d\n", options.port);
        return false;
    }
    const int port = LocalPort(listener);
    Say(options, "brevane-feed listening on 127.0.0.1:" + std::to_string(port));
    if (options.onListening) {
        options.onListening(port);
    }
    const auto serverStart = Clock::now();
    std::list<std::unique_ptr<Client>> clients;
    while (!stop) {
        const SocketHandle socket = AcceptClient(listener, kPollMs);
        JoinFinished(clients);
        if (socket == kNoSocket) {
            continue;
        }
        auto client = std::make_unique<Client>();
        client->socket = socket;
        client->name = PeerName(socket);
        Say(options, "client " + client->name + " connected");
        Client& started = *client;
        clients.push_back(std::move(client));
        started.thread =
            std::thread(ServeClient, std::ref(started), std::cref(options), serverStart, std::cref(stop));
    }
    for (auto& client : clients) {
        std::lock_guard lock(client->mutex);
        if (client->socket != kNoSocket) {
            ShutdownSocket(client->socket); // ends a send blocked on a client that stopped reading
        }
    }
    for (auto& client : clients) {
        client->thread.join();
    }
    CloseSocket(listener);
    Say(options, "brevane-feed stopped");
    return true;
}
