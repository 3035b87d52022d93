// Starts the connection thread, waits until it reports the state named on the command line, says
// "ready" and returns from main without stopping the thread itself: the client's end stops it, and
// the process must still end at once and cleanly. Arguments: settings file, port, awaited state (131 or 132).

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "config/IniStore.h"
#include "config/Settings.h"
#include "intake/ConnectionClient.h"
#include "support/LastStateSink.h"

namespace {

CLastStateSink g_sink;

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        return 2;
    }
    SetIniPath(argv[1]);
    const int port = std::atoi(argv[2]);
    const int awaited = std::atoi(argv[3]);
    CProgramSettings settings;
    settings.Update([port](SettingsValues& values) {
        values.host = "127.0.0.1";
        values.port = port;
        values.reconnectSeconds = 60;
    });
    CConnectionClient connection(settings);
    connection.SetSink(&g_sink);
    connection.Start();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (g_sink.Last() != awaited) {
        if (std::chrono::steady_clock::now() > deadline) {
            return 3;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50)); // into its blocking receive or wait
    std::printf("ready\n");
    std::fflush(stdout);
    return 0;
}
