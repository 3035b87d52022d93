// The spectators' results served by the web server on loopback from a day of 50,000 results, as a
// phone asks them on one kept-alive connection: a name few carry and the newest page, each time a
// different page of it so that every answer is read from the file. The time is the whole round
// trip in the event loop that runs the server. SQLite's own time is summed for each thread from
// its profile of every statement, so that the counters tell how much of it ran on the event
// loop's thread (ui_thread_sqlite_us, the goal is none) and how much on the others
// (reader_sqlite_us), per request.
#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QEventLoop>
#include <QTcpSocket>

#include "../RecordDay.h"
#include "PaintBenchMain.h"
#include "results/DisplayState.h"
#include "ui/QtFontCatalogue.h"
#include "ui/QtTextMetrics.h"
#include "web/DisplaySource.h"
#include "web/WebServer.h"

namespace {

// SQLite's time per thread, in nanoseconds.
class SqliteTimes {
public:
    static SqliteTimes& Of() {
        static SqliteTimes times;
        return times;
    }
    void Add(std::int64_t ns) {
        std::lock_guard lock(m_mutex);
        m_ns[std::this_thread::get_id()] += ns;
    }
    std::int64_t On(std::thread::id thread) {
        std::lock_guard lock(m_mutex);
        return m_ns[thread];
    }
    std::int64_t Elsewhere(std::thread::id thread) {
        std::lock_guard lock(m_mutex);
        std::int64_t sum = 0;
        for (const auto& [id, ns] : m_ns) {
            sum += id == thread ? 0 : ns;
        }
        return sum;
    }

private:
    std::mutex m_mutex;
    std::map<std::thread::id, std::int64_t> m_ns;
};

int Profiled(unsigned type, void*, void*, void* ns) {
    if (type == SQLITE_TRACE_PROFILE) {
        SqliteTimes::Of().Add(*static_cast<sqlite3_int64*>(ns));
    }
    return 0;
}

// Every connection opened from now on reports the time of each statement.
int ProfileConnection(sqlite3* db, const char**, const sqlite3_api_routines*) {
    sqlite3_trace_v2(db, SQLITE_TRACE_PROFILE, Profiled, nullptr);
    return SQLITE_OK;
}

class NoWindow : public IDisplaySource {
public:
    CDisplayState* State() override { return nullptr; }
    std::optional<CWindowShown> Window() override { return std::nullopt; }
    SettingsValues Settings() const override { return {}; }
};

bool Complete(const QByteArray& answer) {
    const qsizetype end = answer.indexOf("\r\n\r\n");
    const qsizetype length = answer.indexOf("Content-Length: ");
    return end >= 0 && length >= 0 &&
           answer.size() >= end + 4 + answer.mid(length + 16).split('\r').front().toLongLong();
}

void Serve(benchmark::State& state, const QByteArray& question) {
    const std::string& home = bench::Day().Home();
    SetDataFolderOverride(home);
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(ProfileConnection));
    NoWindow window;
    CQtTextMetrics metrics;
    CQtFontCatalogue fonts;
    CWebServer server(window, metrics, fonts, home);
    if (!server.Listen("127.0.0.1", 0)) {
        state.SkipWithError("cannot listen");
        return;
    }
    QTcpSocket phone;
    phone.connectToHost("127.0.0.1", server.Port());
    if (!phone.waitForConnected(5000)) {
        state.SkipWithError("cannot connect");
        return;
    }
    QByteArray answer;
    QEventLoop loop;
    QObject::connect(&phone, &QTcpSocket::readyRead, [&] {
        answer += phone.readAll();
        if (Complete(answer)) {
            loop.quit();
        }
    });
    const std::thread::id ui = std::this_thread::get_id();
    const std::int64_t uiBefore = SqliteTimes::Of().On(ui);
    const std::int64_t elsewhereBefore = SqliteTimes::Of().Elsewhere(ui);
    // Each request a page of its own: the server keeps the answers it gave until the file changes.
    int before = bench::kCompetitors * bench::kPasses + 1;
    for (auto _ : state) {
        answer.clear();
        phone.write("GET /live/results?" + question + "&before=" + QByteArray::number(before--) +
                    " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        loop.exec();
        if (!answer.startsWith("HTTP/1.1 200")) {
            state.SkipWithError("not answered 200");
            break;
        }
    }
    const double requests = static_cast<double>(state.iterations());
    state.counters["ui_thread_sqlite_us"] =
        static_cast<double>(SqliteTimes::Of().On(ui) - uiBefore) / 1000.0 / requests;
    state.counters["reader_sqlite_us"] =
        static_cast<double>(SqliteTimes::Of().Elsewhere(ui) - elsewhereBefore) / 1000.0 / requests;
    state.counters["answer_bytes"] = static_cast<double>(answer.size());
}

void BM_ServeRareName(benchmark::State& state) {
    Serve(state, "q=zylber");
}
void BM_ServeNewestPage(benchmark::State& state) {
    Serve(state, "limit=50");
}
BENCHMARK(BM_ServeRareName)->Unit(benchmark::kMillisecond)->Iterations(2000);
BENCHMARK(BM_ServeNewestPage)->Unit(benchmark::kMillisecond)->Iterations(2000);

} // namespace

int main(int argc, char** argv) {
    return RunPaintBenchmarks(argc, argv);
}
