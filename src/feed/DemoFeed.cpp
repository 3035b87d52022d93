// The demo race meeting, served on a free loopback port so that the program can be tried alone.
#include "feed/DemoFeed.h"

#include <chrono>
#include <future>
#include <memory>

#include "feed/FeedServer.h"

namespace {

constexpr double kDemoSpeed = 10.0;
// Race time before the first result at which each round starts, so that the first results show
// a moment after the program does.
constexpr std::int64_t kDemoLeadMs = 3000;

} // namespace

CDemoFeed::~CDemoFeed() {
    Stop();
}

int CDemoFeed::Start() {
    auto listening = std::make_shared<std::promise<int>>();
    std::future<int> port = listening->get_future();
    FeedOptions options;
    options.mode = FeedMode::Race;
    options.port = 0;
    options.loop = true;
    options.leadBeforeFirstResultMs = kDemoLeadMs;
    options.speed = kDemoSpeed;
    options.announce = false;
    options.onListening = [listening](int listenPort) { listening->set_value(listenPort); };
    m_thread = std::thread([this, options, listening] {
        if (!RunFeedServer(options, m_stop)) {
            listening->set_value(0);
        }
    });
    return port.wait_for(std::chrono::seconds(5)) == std::future_status::ready ? port.get() : 0;
}

void CDemoFeed::Stop() {
    m_stop = true;
    if (m_thread.joinable()) {
        m_thread.join();
    }
}
