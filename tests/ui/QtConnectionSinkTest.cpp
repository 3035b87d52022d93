// The connection thread's reports reach the main frame on the user-interface thread, in order.
#include "ui/QtConnectionSink.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <numeric>
#include <thread>

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "intake/WindowMessages.h"
#include "results/Application.h"
#include "support/LanguageScope.h"
#include "support/LoopbackServer.h"
#include "support/QtWait.h"
#include "support/SettingsSandbox.h"
#include "ui/Dlg2ndMon.h"
#include "ui/MainFrame.h"
#include "ui/TrayTexts.h"

namespace {

std::string ResultLine(int bib) {
    const std::string number = std::to_string(bib);
    return "kq06\\1\\10.0\\FRA\\10KM\\1\\1\\1\\" + number + "\\RUNNER" + number +
           "\\Julien\\M\\SEM\\Senior\\AC Rennes\\00:31:45\\20\\2";
}

class QtConnectionSinkTest : public ::testing::Test {
protected:
    QtConnectionSinkTest() {
        m_app.Settings().Update([](SettingsValues& values) { values.logLevel = 100; });
        m_frame.Create();
    }

    // Posts from a thread of its own, as the connection thread does, then lets the event loop run
    // until the connected state, which each test posts last, has arrived.
    void PostFromThread(const std::function<void(CConnectionSink&)>& post) {
        std::thread thread([&] { post(m_sink); });
        thread.join();
        for (int turn = 0; turn < 1000 && !m_frame.IsConnected(); ++turn) {
            QCoreApplication::processEvents();
        }
    }

    std::vector<int> ListedBibs() const {
        std::vector<int> bibs;
        const CResultList& results = m_frame.DisplayWindow()->State().Results();
        for (int i = 0; i < results.Count(); ++i) {
            bibs.push_back(std::stoi(std::string(FindTagView(*results.Item(i), "NUMBER"))));
        }
        return bibs;
    }

    SettingsSandbox m_sandbox;
    LanguageScope m_language{Language::English};
    CApplication m_app;
    CMainFrame m_frame{m_app};
    CQtConnectionSink m_sink{m_frame, m_app.Connection()};
};

TEST_F(QtConnectionSinkTest, LinesAndStatesArriveInTheOrderTheThreadPostedThem) {
    PostFromThread([](CConnectionSink& sink) {
        sink.PostConnectionState(CONNECTION_CONNECTING);
        for (int bib = 1; bib <= 300; ++bib) {
            sink.PostLine(WM_RESULT_LINE, ResultLine(bib));
        }
        sink.PostLine(WM_INFO_LINE, "NFO:8 10KM\\00:12:30");
        sink.PostConnectionState(CONNECTION_CONNECTED);
    });
    ASSERT_EQ(m_frame.ToolTip(), "Brevane - Connected to localhost on port 7931");
    EXPECT_TRUE(m_frame.IsConnected());

    std::vector<int> expected(300);
    std::iota(expected.begin(), expected.end(), 1);
    EXPECT_EQ(ListedBibs(), expected);
    EXPECT_EQ(m_frame.DisplayWindow()->State().RaceInformation().Races().size(), 1u);

    // The connecting state came before the first line, the connected state after the last.
    const std::string log = ReadFileText(m_sandbox.LogPath());
    const auto connecting = log.find("Tray: Brevane - Connecting to localhost");
    const auto firstResult = log.find("Handling new result");
    const auto connected = log.find("Tray: Brevane - Connected to localhost");
    ASSERT_NE(connected, std::string::npos) << log;
    EXPECT_LT(connecting, firstResult);
    EXPECT_LT(log.rfind("Handling new result"), connected);
}

TEST_F(QtConnectionSinkTest, LinesWithoutADisplayWindowAreDropped) {
    m_frame.OnCommand(ID_TRAY_EXIT);
    ASSERT_EQ(m_frame.DisplayWindow(), nullptr);
    PostFromThread([](CConnectionSink& sink) {
        sink.PostLine(WM_RESULT_LINE, ResultLine(1));
        sink.PostConnectionState(CONNECTION_CONNECTED);
    });
    EXPECT_TRUE(m_frame.IsConnected());
    EXPECT_EQ(m_frame.DisplayWindow(), nullptr);
}

int NumberOf(const TagList* record) {
    return record ? std::stoi(std::string(FindTagView(*record, "NUMBER"))) : -1;
}

// The list of a display that takes `lines` results, bibs 1 to `lines`, none lost: the bound
// purges the oldest 3,000 whenever an addition finds more than 5,000.
std::vector<int> ListAfter(int lines) {
    int first = 1;
    int count = 0;
    for (int bib = 1; bib <= lines; ++bib) {
        if (count > 5000) {
            first += 3000;
            count -= 3000;
        }
        ++count;
    }
    std::vector<int> bibs(static_cast<std::size_t>(count));
    std::iota(bibs.begin(), bibs.end(), first);
    return bibs;
}

TEST_F(QtConnectionSinkTest, AFullQueueStopsTheReadsSoThatTcpHoldsTheRestAndNoLineIsLost) {
    using namespace std::chrono_literals;
    // More than the loopback socket's buffers hold, so that the sender must wait for the reads.
    constexpr int kLines = 150000;
    constexpr std::size_t kBound = 64 * 1024;
    std::string bytes;
    for (int bib = 1; bib <= kLines; ++bib) {
        bytes += ResultLine(bib) + "\n";
    }
    CLoopbackServer server;
    m_app.Settings().Update([&](SettingsValues& values) {
        values.host = "127.0.0.1";
        values.port = server.Port();
        values.logLevel = 0;
    });
    CQtConnectionSink sink(m_frame, m_app.Connection(), kBound);
    m_app.Connection().SetSink(&sink);
    m_app.Connection().SetGate(&sink);
    ASSERT_TRUE(m_app.Connection().Start());
    ASSERT_TRUE(server.Accept());
    std::atomic<bool> sent{false};
    std::thread sender([&] { sent = server.Send(bytes); });

    // The event loop does not run: the queue fills to its bound, and the connection stops reading.
    ASSERT_TRUE(WaitUntil([&] { return sink.QueuedBytes() >= kBound; }));
    std::size_t largest = 0;
    for (int look = 0; look < 50; ++look) {
        largest = std::max(largest, sink.QueuedBytes());
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_LT(largest, kBound + 256) << "at most one line beyond the bound";
    EXPECT_FALSE(sent) << "the sender waits for the reads";

    const CResultList& results = m_frame.DisplayWindow()->State().Results();
    EXPECT_TRUE(WaitForEvents(
        [&] { return results.Count() > 0 && NumberOf(results.Item(results.Count() - 1)) == kLines; }, 60s));
    sender.join();
    EXPECT_TRUE(sent);
    EXPECT_EQ(ListedBibs(), ListAfter(kLines));
    m_app.Connection().Stop();
    m_app.Connection().SetSink(nullptr);
    m_app.Connection().SetGate(nullptr);
}

} // namespace
