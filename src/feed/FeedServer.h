#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "feed/FeedGenerator.h"

enum class FeedMode {
    Replay,
    Race,
    Burst,
};

struct FeedOptions {
    FeedMode mode = FeedMode::Race;
    int port = 7931;
    // The lines a replay serves to each client, due from its connection on.
    std::vector<FeedLine> replayLines;
    // A replay holds each client's connection open, silent, after its last line, as the timing
    // software does between results; with loop it starts again instead.
    bool loop = false;
    // The race only: each round starts this long (race time) before its first result instead of
    // at its start; none: from the start.
    std::optional<std::int64_t> leadBeforeFirstResultMs;
    double speed = 1.0; // feed time (race or replay) per second of real time
    long long burstLines = 0;
    std::uint32_t seed = 7931;
    // Called once listening, with the port (the one chosen by the system when port is 0).
    std::function<void(int port)> onListening;
    // One line on standard output per client connected and disconnected.
    bool announce = true;
};

// Serves every client that connects on 127.0.0.1 until `stop` is set; each client in a thread of
// its own. Prints one line per client connected and disconnected. False when it cannot listen.
bool RunFeedServer(const FeedOptions& options, const std::atomic<bool>& stop);
