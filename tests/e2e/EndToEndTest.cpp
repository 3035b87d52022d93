// The built program under a real X display with a notification area: started as a user starts
// it, fed by a TCP server on 127.0.0.1, checked through its log, settings file, tray and screen.
#include <filesystem>
#include <memory>
#include <thread>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "XDesktop.h"
#include "support/LoopbackServer.h"
#include "support/TempFolder.h"

namespace {

using namespace std::chrono_literals;

const std::string kProgram = std::string(BREVANE_BIN_DIR) + "/brevane";

// How long to wait for anything the program should do. Generous for a loaded machine; it costs
// nothing when things go well, since every wait polls and returns as soon as it can.
constexpr auto kPatience = 45s;

// The program's language is French unless built otherwise, and without a locale it keeps the
// build's language; the tooltips are checked in it.
const std::string kNotConnected = "Brevane - Non connect\xE9";
std::string ConnectedTip(int port) {
    return "Brevane - Connect\xE9 \xE0 127.0.0.1 sur le port " + std::to_string(port);
}

const std::string kResult =
    "kq06\\1\\10.0\\FRA\\10KM\\1\\1\\1\\42\\MARTIN\\Julien\\M\\SEM\\Senior\\AC Rennes\\00:31:45\\20\\2";
const std::string kCorrection =
    "kq06\\1\\10.0\\FRA\\10KM\\1\\1\\1\\42\\MARTIN\\Julien\\M\\SEM\\Senior\\AC Rennes\\00:31:40\\20\\1";
const std::string kPodium0 =
    "POD:0 a\\b\\1\\10.0\\FRA\\10KM\\1\\1\\1\\42\\MARTIN\\Julien\\M\\SEM\\Senior\\AC Rennes\\00:31:40\\20\\2";
const std::string kPodium1 =
    "POD:1 a\\b\\1\\10.0\\BEL\\10KM\\2\\1\\1\\7\\PEETERS\\Lotte\\F\\SEF\\Senior\\RC Gent\\00:33:02\\20\\2";
const std::string kPodiumList =
    "[PODIUM]a\\b\\1\\10.0\\FRA\\10KM\\1\\1\\1\\42\\MARTIN\\Julien\\M\\SEM\\Senior\\AC "
    "Rennes\\00:31:40\\20\\2\xA7"
    "a\\b\\1\\10.0\\BEL\\10KM\\2\\1\\1\\7\\PEETERS\\Lotte\\F\\SEF\\Senior\\RC Gent\\00:33:02\\20\\2";
const std::string kRaceList = "NFO:8 10KM\\00:12:30\\5KM\\00:00:00";

// One user of the program: a home with its own data, configuration and runtime folders, so that
// neither the settings nor the single-instance lock meet those of another test.
class EndToEndTest : public ::testing::Test {
protected:
    EndToEndTest() {
        for (const char* folder : {"data", "config", "cache", "run"}) {
            std::filesystem::create_directories(m_home.File(folder));
        }
        ::chmod(m_home.File("run").c_str(), 0700);
    }

    std::string DataFolder() const { return m_home.File("data/Ostrel/Brevane"); }
    std::string IniPath() const { return DataFolder() + "/Brevane.ini"; }
    std::string LogPath() const { return DataFolder() + "/logfiles/Brevane.log"; }
    std::string Log() const { return ReadFileText(LogPath()); }

    void WriteSettings(const std::string& text) const {
        std::filesystem::create_directories(DataFolder());
        WriteFileText(IniPath(), text);
    }

    std::string ConnectionSection(int port) const {
        return "[Connection]\nHost=127.0.0.1\nPort=" + std::to_string(port) + "\nReconnectSeconds=3\n";
    }

    std::unique_ptr<CChildProcess> Start(const std::string& program = kProgram,
                                         const std::vector<std::string>& arguments = {},
                                         const std::string& locale = "C.UTF-8") const {
        auto process =
            std::make_unique<CChildProcess>(program, arguments,
                                            EnvironmentWith({{"HOME", m_home.Path()},
                                                             {"XDG_DATA_HOME", m_home.File("data")},
                                                             {"XDG_CONFIG_HOME", m_home.File("config")},
                                                             {"XDG_CACHE_HOME", m_home.File("cache")},
                                                             {"XDG_RUNTIME_DIR", m_home.File("run")},
                                                             {"LC_ALL", ""},
                                                             {"LC_MESSAGES", ""},
                                                             {"LANG", locale},
                                                             {"QT_QPA_PLATFORM", "xcb"},
                                                             {"DBUS_SESSION_BUS_ADDRESS", ""}}));
        EXPECT_TRUE(process->Started());
        return process;
    }

    // True once the log holds every text, in this order, after `from`.
    bool WaitForLogInOrder(const std::vector<std::string>& texts, std::size_t from = 0,
                           std::chrono::milliseconds timeout = kPatience) const {
        return WaitUntil(
            [&] {
                const std::string log = Log();
                std::size_t at = from;
                for (const std::string& text : texts) {
                    at = log.find(text, at);
                    if (at == std::string::npos) {
                        return false;
                    }
                    at += text.size();
                }
                return true;
            },
            timeout);
    }

    // The program's icon in the notification area: its small window inside the tray.
    std::string TrayIconWindow(CChildProcess& process) const {
        std::string found;
        WaitUntil(
            [&] {
                for (const std::string& window : XDesktop::WindowsOf(process.Pid(), true)) {
                    const auto geometry = XDesktop::GeometryOf(window);
                    if (geometry && geometry->width <= 64 && geometry->height <= 64 && geometry->y < 40) {
                        found = window;
                        return true;
                    }
                }
                return false;
            },
            kPatience);
        return found;
    }

    // True when the process shows a window larger than a tray icon: the display window, or a menu.
    static bool ShowsLargeWindow(CChildProcess& process) {
        for (const std::string& window : XDesktop::WindowsOf(process.Pid(), true)) {
            const auto geometry = XDesktop::GeometryOf(window);
            if (geometry && geometry->width > 300 && geometry->height > 300) {
                return true;
            }
        }
        return false;
    }

    static bool ShowsWindowOfWidth(CChildProcess& process, int width) {
        for (const std::string& window : XDesktop::WindowsOf(process.Pid(), true)) {
            const auto geometry = XDesktop::GeometryOf(window);
            if (geometry && geometry->width == width) {
                return true;
            }
        }
        return false;
    }

    // Right-click on the tray icon and, once the menu is open, the keys that choose an item.
    bool ChooseFromTrayMenu(CChildProcess& process, const std::string& keys) const {
        const std::string icon = TrayIconWindow(process);
        if (icon.empty()) {
            ADD_FAILURE() << "no tray icon";
            return false;
        }
        const std::size_t before = XDesktop::WindowsOf(process.Pid(), true).size();
        // A click that comes just after a window of the program came or went can go unseen; one that
        // opened no menu is repeated.
        const auto menuOpened = [&] {
            XDesktop::RaiseTray();
            XDesktop::Click(icon, 8, 8, 3);
            return WaitUntil([&] { return XDesktop::WindowsOf(process.Pid(), true).size() > before; }, 5s);
        };
        if (!WaitUntil(menuOpened, kPatience)) {
            ADD_FAILURE() << "the tray menu did not open";
            return false;
        }
        XDesktop::Keys(keys);
        return true;
    }

    // The menu's Exit item ("Quitter", second from the bottom). Returns how long the process took
    // to end after the item was chosen. A menu that missed its keys (they can arrive before its
    // keyboard grab on a loaded machine) is closed and opened again.
    std::optional<std::chrono::milliseconds> ExitThroughTrayMenu(CChildProcess& process) const {
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (!ChooseFromTrayMenu(process, "Up Up Return")) {
                return std::nullopt;
            }
            const auto chosen = std::chrono::steady_clock::now();
            if (process.WaitExit(10s)) {
                return std::chrono::duration_cast<std::chrono::milliseconds>(
                    std::chrono::steady_clock::now() - chosen);
            }
            XDesktop::Keys("Escape");
        }
        ADD_FAILURE() << "the program did not end";
        return std::nullopt;
    }

    TempFolder m_home;
};

TEST_F(EndToEndTest, FirstStartWritesEveryStartupKeyAndTheBanner) {
    auto brevane = Start();
    ASSERT_TRUE(WaitForLogInOrder({"STARTING BREVANE"}));
    ASSERT_FALSE(TrayIconWindow(*brevane).empty());

    const std::string ini = ReadFileText(IniPath());
    for (const char* line :
         {"[Connection]", "Port=7931", "Host=localhost", "ReconnectSeconds=10", "[Settings]", "LogLevel=0",
          "BDisplayAlwaysEndOfList=1", "BDisplaySexColorBackground=1", "[2Mon]", "ReducedHandleHeight=30",
          "BUseLastReducedPosition=0", "BTopMostWhenReduced=0", "[Filters]", "BDiscardUnfilteredRaces=0"}) {
        EXPECT_NE(ini.find(line), std::string::npos) << line << " missing from\n" << ini;
    }
    EXPECT_EQ(ini.find("RaceFilterString_"), std::string::npos);

    const std::string banner = "*****************************";
    const std::string log = Log();
    const std::size_t first = log.find('\n');
    const std::size_t second = log.find('\n', first + 1);
    const std::size_t third = log.find('\n', second + 1);
    ASSERT_NE(third, std::string::npos) << log;
    EXPECT_NE(log.substr(0, first).find(" : " + banner), std::string::npos) << log;
    EXPECT_NE(log.substr(first, second - first).find(" : STARTING BREVANE"), std::string::npos) << log;
    EXPECT_NE(log.substr(second, third - second).find(" : " + banner), std::string::npos) << log;

    EXPECT_TRUE(ExitThroughTrayMenu(*brevane));
}

TEST_F(EndToEndTest, TheTrayFollowsTheLocaleUnlessTheSettingsChooseTheLanguage) {
    const struct {
        const char* settings;
        const char* locale;
        std::string tip;
    } cases[] = {
        {"", "en_GB.UTF-8", "Tray: Brevane - Not connected"},
        {"Language=fr\n", "en_GB.UTF-8", "Tray: " + kNotConnected},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.settings);
        std::filesystem::remove_all(DataFolder());
        WriteSettings("[Settings]\nLogLevel=100\n" + std::string(c.settings));
        auto brevane = Start(kProgram, {}, c.locale);
        EXPECT_TRUE(WaitForLogInOrder({c.tip}));
        EXPECT_TRUE(ExitThroughTrayMenu(*brevane));
    }
}

TEST_F(EndToEndTest, ResultsFlowFromTheServerToTheScreenAndTheLog) {
    auto timingSoftware = std::make_unique<CLoopbackServer>();
    CLoopbackServer& server = *timingSoftware;
    WriteSettings(ConnectionSection(server.Port()) + "[Settings]\nLogLevel=100\n");
    auto brevane = Start();
    ASSERT_TRUE(server.Accept(kPatience));
    ASSERT_TRUE(WaitForLogInOrder({"Tray: " + kNotConnected, "Tray: " + ConnectedTip(server.Port())}));

    ASSERT_TRUE(server.Send(kResult + "\r\n" + kResult + "\n" + kCorrection + "\n"));
    ASSERT_TRUE(WaitForLogInOrder(
        {"Handling new result", "Duplicate result found", "Runner Time correction result"}));

    // The corrected line stands in the list: a man's band in the first row, with its rank in the
    // pale green of a new user's layout (about 150 pixels at the reduced window's line height).
    const std::string shot = std::string(BREVANE_E2E_OUTPUT) + "/first-results.png";
    XDesktop::Screenshot screen;
    EXPECT_TRUE(WaitUntil(
        [&] {
            screen = XDesktop::TakeScreenshot(shot);
            return screen.Count(0, 0, 72) > 2000 && screen.Count(152, 251, 152) > 80;
        },
        kPatience))
        << "no result band with its rank on the screen; see " << shot;

    const std::size_t podiumFrom = Log().size();
    ASSERT_TRUE(server.Send(kPodium0 + "\n" + kPodium1 + "\n" + kPodiumList + "\n" + kRaceList + "\nCLR\n"));
    EXPECT_TRUE(WaitForLogInOrder({"Clearing list due to POD:0 result", "Dealing with POD: result: [POD:0]",
                                   "Dealing with POD: result: [POD:1]"},
                                  podiumFrom));

    // The timing software stops: the connection ends and no new one is accepted.
    const std::size_t stopFrom = Log().size();
    timingSoftware.reset();
    EXPECT_TRUE(WaitForLogInOrder({"Tray: " + kNotConnected}, stopFrom));

    const auto exitTime = ExitThroughTrayMenu(*brevane);
    ASSERT_TRUE(exitTime);
    EXPECT_LT(exitTime->count(), 1000);
}

TEST_F(EndToEndTest, ExitWhileConnectedToASilentPeerEndsAtOnceAndLeavesNoIcon) {
    CLoopbackServer server;
    WriteSettings(ConnectionSection(server.Port()) + "[Settings]\nLogLevel=100\n");
    auto brevane = Start();
    ASSERT_TRUE(server.Accept(kPatience));
    ASSERT_TRUE(WaitForLogInOrder({"Tray: " + ConnectedTip(server.Port())}));

    const auto exitTime = ExitThroughTrayMenu(*brevane);
    ASSERT_TRUE(exitTime);
    EXPECT_LT(exitTime->count(), 1000);
    EXPECT_EQ(*brevane->WaitExit(0ms), 0);
    EXPECT_TRUE(XDesktop::WindowsOf(brevane->Pid()).empty());
}

TEST_F(EndToEndTest, DemoServesItsOwnRaceAndLeavesTheSettingsFileAlone) {
    WriteSettings("[Connection]\nHost=timing-pc\nPort=7000\nReconnectSeconds=3\n[Settings]\nLogLevel=100\n");
    auto brevane = Start(kProgram, {"--demo"});
    // The first competitors reach the first detector some seconds after the gun.
    ASSERT_TRUE(
        WaitForLogInOrder({"Tray: Brevane - Connect\xE9 \xE0 127.0.0.1 sur le port ", "Handling new result"},
                          0, 2 * kPatience));

    // Shown maximised: the whole width of the 1280 by 800 screen.
    EXPECT_TRUE(WaitUntil([&] { return ShowsWindowOfWidth(*brevane, 1280); }, kPatience));

    ASSERT_TRUE(ExitThroughTrayMenu(*brevane));

    // Neither the demo's connection nor its screen mode reached the settings file.
    const std::string ini = ReadFileText(IniPath());
    EXPECT_NE(ini.find("Host=timing-pc"), std::string::npos) << ini;
    EXPECT_NE(ini.find("Port=7000"), std::string::npos) << ini;
    EXPECT_EQ(ini.find("DisplayMode=1"), std::string::npos) << ini;
    EXPECT_EQ(ini.find("Right=1280"), std::string::npos) << ini;
}

TEST_F(EndToEndTest, DisplayItemHidesTheWindowAndADoubleClickOnTheIconBringsItBack) {
    auto brevane = Start();
    const std::string icon = TrayIconWindow(*brevane);
    ASSERT_FALSE(icon.empty());
    ASSERT_TRUE(WaitUntil([&] { return ShowsLargeWindow(*brevane); }, kPatience));

    // "Afficher" is the third item.
    ASSERT_TRUE(ChooseFromTrayMenu(*brevane, "Down Down Down Return"));
    EXPECT_TRUE(WaitUntil([&] { return !ShowsLargeWindow(*brevane); }, kPatience))
        << "the display window stayed";

    // The double-click runs the default item, which shows the display window.
    XDesktop::DoubleClick(icon, 8, 8);
    EXPECT_TRUE(WaitUntil([&] { return ShowsLargeWindow(*brevane); }, kPatience))
        << "the display window did not come back";

    EXPECT_TRUE(ExitThroughTrayMenu(*brevane));
}

TEST_F(EndToEndTest, TheTrayMenuStaysAtHandWhileTheConnectionDialogRuns) {
    auto brevane = Start();
    ASSERT_TRUE(WaitUntil([&] { return ShowsLargeWindow(*brevane); }, kPatience));
    // "Param\xE8tres de connexion..." is the second item.
    ASSERT_TRUE(ChooseFromTrayMenu(*brevane, "Down Down Return"));
    ASSERT_TRUE(
        WaitUntil([] { return !XDesktop::WindowsNamed("^Localisation de Sprintel").empty(); }, kPatience))
        << "no connection dialog";

    // Keys pass over a greyed item: two steps down from the top lead past the connection item to
    // "Afficher", which hides the display window.
    ASSERT_TRUE(ChooseFromTrayMenu(*brevane, "Down Down Return"));
    EXPECT_TRUE(WaitUntil([&] { return !ShowsLargeWindow(*brevane); }, kPatience))
        << "the connection item was not greyed";
    EXPECT_FALSE(XDesktop::WindowsNamed("^Localisation de Sprintel").empty());

    // Exit ends the program with the dialog still open.
    ASSERT_TRUE(ExitThroughTrayMenu(*brevane));
    EXPECT_EQ(*brevane->WaitExit(0ms), 0);
}

TEST_F(EndToEndTest, SecondStartOfAnInstalledProgramEndsSilently) {
    auto first = Start();
    ASSERT_FALSE(TrayIconWindow(*first).empty());

    auto second = Start();
    const auto status = second->WaitExit(kPatience);
    ASSERT_TRUE(status) << "the second instance kept running";
    EXPECT_EQ(*status, 0);
    EXPECT_TRUE(XDesktop::WindowsNamed("^Pavix$").empty());
    EXPECT_TRUE(first->Running());

    EXPECT_TRUE(ExitThroughTrayMenu(*first));
}

TEST_F(EndToEndTest, SecondStartOfAPortableProgramSaysItRunsAlready) {
    // A program folder of its own, marked portable: settings and log live beside the program.
    TempFolder programFolder;
    const std::string program = programFolder.File("brevane");
    std::filesystem::copy_file(kProgram, program);
    WriteFileText(programFolder.File("Brevane.portable"), "");

    auto first = Start(program);
    ASSERT_FALSE(TrayIconWindow(*first).empty());
    EXPECT_TRUE(std::filesystem::exists(programFolder.File("Brevane.ini")));

    auto second = Start(program);
    std::vector<std::string> box;
    ASSERT_TRUE(WaitUntil([&] { return !(box = XDesktop::WindowsNamed("^Pavix$")).empty(); }, kPatience))
        << "no message box captioned Pavix";
    EXPECT_TRUE(second->Running());
    ASSERT_TRUE(XDesktop::Focus(box.front()));
    XDesktop::Keys("Return");
    const auto status = second->WaitExit(kPatience);
    ASSERT_TRUE(status);
    EXPECT_EQ(*status, 0);
    EXPECT_TRUE(first->Running());

    EXPECT_TRUE(ExitThroughTrayMenu(*first));
}

} // namespace
