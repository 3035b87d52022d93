// The connection thread's reports reach the main frame on the user-interface thread, in order.
#include "ui/QtConnectionSink.h"

#include <functional>
#include <numeric>
#include <thread>

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "intake/WindowMessages.h"
#include "support/LanguageScope.h"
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
        ProgramSettings().Update([](SettingsValues& values) { values.logLevel = 100; });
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
    CMainFrame m_frame;
    CQtConnectionSink m_sink{m_frame};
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

} // namespace
