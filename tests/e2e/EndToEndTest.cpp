// The built program under a real X display with a notification area: started as a user starts
// it, fed by a TCP server on 127.0.0.1, checked through its log, settings file, tray and screen.
#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <thread>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "XDesktop.h"
#include "base/Clock.h"
#include "feed/FeedGenerator.h"
#include "record/EventRecord.h"
#include "record/RecordFiles.h"
#include "record/Sqlite.h"
#include "support/ChildProcess.h"
#include "support/ImageFixtures.h"
#include "support/LoopbackServer.h"
#include "support/RecordRows.h"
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

    // The program, or a command that runs it (prlimit, setpriv), with extra environment entries.
    std::unique_ptr<ChildProcess> Start(const std::string& program = kProgram,
                                        const std::vector<std::string>& arguments = {},
                                        const std::string& locale = "C.UTF-8",
                                        const ChildProcess::Environment& extra = {}) const {
        ChildProcess::Environment environment{{"HOME", m_home.Path()},
                                              {"XDG_DATA_HOME", m_home.File("data")},
                                              {"XDG_CONFIG_HOME", m_home.File("config")},
                                              {"XDG_CACHE_HOME", m_home.File("cache")},
                                              {"XDG_RUNTIME_DIR", m_home.File("run")},
                                              {"LC_ALL", ""},
                                              {"LC_MESSAGES", ""},
                                              {"LANG", locale},
                                              {"QT_QPA_PLATFORM", "xcb"},
                                              {"DBUS_SESSION_BUS_ADDRESS", ""}};
        for (const auto& [name, value] : extra) {
            environment[name] = value;
        }
        auto process =
            std::make_unique<ChildProcess>(program, arguments, environment, ChildProcess::Output::Inherited);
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
    std::string TrayIconWindow(ChildProcess& process) const {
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
    static bool ShowsLargeWindow(ChildProcess& process) {
        for (const std::string& window : XDesktop::WindowsOf(process.Pid(), true)) {
            const auto geometry = XDesktop::GeometryOf(window);
            if (geometry && geometry->width > 300 && geometry->height > 300) {
                return true;
            }
        }
        return false;
    }

    // The tray menu's windows: wider than the icon, narrower than the display window.
    static std::vector<std::string> MenuWindows(ChildProcess& process) {
        std::vector<std::string> menus;
        for (const std::string& window : XDesktop::WindowsOf(process.Pid(), true)) {
            const auto geometry = XDesktop::GeometryOf(window);
            if (geometry && geometry->width > 64 && geometry->width < 500 && geometry->height < 400) {
                menus.push_back(window);
            }
        }
        return menus;
    }

    static bool ShowsWindowOfWidth(ChildProcess& process, int width) {
        for (const std::string& window : XDesktop::WindowsOf(process.Pid(), true)) {
            const auto geometry = XDesktop::GeometryOf(window);
            if (geometry && geometry->width == width) {
                return true;
            }
        }
        return false;
    }

    // Right-click on the tray icon and, once the menu is open, the keys that choose an item.
    bool ChooseFromTrayMenu(ChildProcess& process, const std::string& keys) const {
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
    std::optional<std::chrono::milliseconds> ExitThroughTrayMenu(ChildProcess& process) const {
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
    EXPECT_TRUE(WaitForLogInOrder({"ENDING BREVANE"}, 0, 0ms));
}

// A settings file the user made read-only is read, used and left exactly as it was, although its
// folder would let the program replace it.
TEST_F(EndToEndTest, AReadOnlySettingsFileIsUsedAndLeftAsItIs) {
    CLoopbackServer server;
    const std::string settings = ConnectionSection(server.Port()) + "[Settings]\nLogLevel=100\n";
    WriteSettings(settings);
    ::chmod(IniPath().c_str(), 0444);
    auto brevane = Start();
    ASSERT_TRUE(server.Accept(kPatience));
    ASSERT_TRUE(WaitForLogInOrder({"STARTING BREVANE", "Tray: " + ConnectedTip(server.Port())}));
    EXPECT_TRUE(ExitThroughTrayMenu(*brevane));

    EXPECT_EQ(ReadFileText(IniPath()), settings);
    struct stat info {};
    ASSERT_EQ(::stat(IniPath().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0444u);
}

// A race name from the feed holding an escape sequence and a carriage return must not forge a line
// in a terminal that shows the log: both are written visibly.
TEST_F(EndToEndTest, ControlBytesFromTheFeedReachTheLogVisibly) {
    CLoopbackServer server;
    WriteSettings(ConnectionSection(server.Port()) + "[Settings]\nLogLevel=100\n");
    auto brevane = Start();
    ASSERT_TRUE(server.Accept(kPatience));
    ASSERT_TRUE(WaitForLogInOrder({"Tray: " + ConnectedTip(server.Port())}));

    std::string forged = kResult;
    forged.replace(forged.find("10KM"), 4, "10KM\x1B[2K\r01 January 2026 - 00:00:00 : STARTING BREVANE");
    ASSERT_TRUE(server.Send(forged + "\n"));
    EXPECT_TRUE(WaitForLogInOrder(
        {"race [10KM\\x1B[2K\\x0D01 January 2026 - 00:00:00 : STARTING BREVANE]", "Handling new result"}))
        << Log();
    const std::string log = Log();
    EXPECT_EQ(log.find('\x1B'), std::string::npos);
    EXPECT_EQ(log.find('\r'), std::string::npos);
    EXPECT_TRUE(ExitThroughTrayMenu(*brevane));
}

// A value outside the display dialog's ranges in the settings file once put up a range message
// before the connection started, at every start, until someone clicked it away.
TEST_F(EndToEndTest, OutOfRangeDisplayValuesNeitherAskNorHoldUpTheConnection) {
    const struct {
        const char* line;
        const char* logged;
    } cases[] = {
        {"Global.Lines=51", "Global.Lines=51 in "},
        {"Global.SponsorHeight=300", "Global.SponsorHeight=300 in "},
        {"Global.SponsorHeight=-1", "Global.SponsorHeight=-1 in "},
        {"CenterLeft.Height=100000", "CenterLeft.Height=100000 in "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        CLoopbackServer server;
        std::filesystem::remove(LogPath());
        WriteSettings(ConnectionSection(server.Port()) + "[Settings]\nLogLevel=100\n[2Mon]\n" + c.line +
                      "\n");
        auto brevane = Start();
        EXPECT_TRUE(server.Accept(kPatience));
        EXPECT_TRUE(WaitForLogInOrder({c.logged, "Tray: " + ConnectedTip(server.Port())})) << Log();
        EXPECT_TRUE(ExitThroughTrayMenu(*brevane));
    }
}

// A desktop logout, `kill` or Ctrl+C in a terminal ends the program as Exit does: the display is
// released, the reduced window saved, the icon removed, and the status is 0, at once although the
// peer is silent.
TEST_F(EndToEndTest, TerminationSignalsEndTheProgramAsExitDoes) {
    for (const int signalNumber : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signalNumber == SIGTERM ? "SIGTERM" : "SIGINT");
        CLoopbackServer server;
        std::filesystem::remove(LogPath());
        WriteSettings(ConnectionSection(server.Port()) + "[Settings]\nLogLevel=100\n");
        auto brevane = Start();
        ASSERT_TRUE(server.Accept(kPatience));
        ASSERT_TRUE(WaitForLogInOrder({"Tray: " + ConnectedTip(server.Port())}));
        ASSERT_FALSE(TrayIconWindow(*brevane).empty());

        const auto sent = std::chrono::steady_clock::now();
        ::kill(brevane->Pid(), signalNumber);
        const std::optional<int> status = brevane->WaitExit(kPatience);
        const auto took = std::chrono::steady_clock::now() - sent;
        ASSERT_TRUE(status) << "the program did not end";
        EXPECT_EQ(*status, 0);
        EXPECT_LT(took, 1s);
        const std::string name = signalNumber == SIGTERM ? "SIGTERM" : "SIGINT";
        EXPECT_TRUE(WaitForLogInOrder({name + " received: ending as on Exit", "ENDING BREVANE"}, 0, 0ms))
            << Log();
        const std::string ini = ReadFileText(IniPath());
        EXPECT_NE(ini.find("[ReducedWindow]"), std::string::npos) << ini;
        EXPECT_TRUE(XDesktop::WindowsOf(brevane->Pid()).empty());
    }
}

// A sponsor path naming a FIFO once hung the display at start-up, before the connection began.
TEST_F(EndToEndTest, AFifoAsSponsorIsNoPictureAndHoldsNothingUp) {
    CLoopbackServer server;
    const std::string fifo = m_home.File("sponsor.jpg");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    WriteSettings(ConnectionSection(server.Port()) +
                  "[Settings]\nLogLevel=100\n[2Mon]\nGlobal.SponsorHeight=100\n" +
                  "Global.SponsorFile=" + fifo + "\n");
    auto brevane = Start();
    ASSERT_TRUE(server.Accept(kPatience));
    EXPECT_TRUE(WaitForLogInOrder({"Tray: " + ConnectedTip(server.Port())}));
    EXPECT_TRUE(ExitThroughTrayMenu(*brevane));
}

// A solid picture of one colour as a 1-bit BMP: small files for pictures of any size.
fixtures::Bytes SolidBmp(int width, int height, fixtures::BmpColor colour) {
    fixtures::BmpSpec spec;
    spec.width = width;
    spec.height = height;
    spec.bitCount = 1;
    spec.palette = {colour, colour};
    spec.colorsUsed = 2;
    spec.pixels = fixtures::Bytes(static_cast<std::size_t>((width + 31) / 32 * 4) * height, 0);
    return fixtures::BmpBytes(spec);
}

long ResidentKb(pid_t pid) {
    const std::string status = ReadFileText("/proc/" + std::to_string(pid) + "/status");
    const std::size_t at = status.find("VmRSS:");
    return at == std::string::npos ? -1 : std::stol(status.substr(at + 6));
}

// Pictures take the memory they need to be drawn, not what their files claim: a 9000 x 7000
// sponsor, a 4000 x 3000 flag and a 14 KB file claiming 7500 x 7500 once kept some 900 MB resident.
// The program's resident memory with them on screen is compared with a run showing small pictures
// of the same colours.
TEST_F(EndToEndTest, PictureBombsCostTheProgramOnlyAFewMegabytes) {
    const fixtures::BmpColor magenta{255, 0, 255};
    const fixtures::BmpColor cyan{0, 255, 255};
    const fixtures::Bytes smallJpeg = fixtures::JpegBytes(fixtures::Samples::Filled(75, 75, {0, 0, 255}));
    struct Pictures {
        fixtures::Bytes sponsor;
        fixtures::Bytes flag;
        fixtures::Bytes claimingFlag;
    };
    const Pictures small{SolidBmp(90, 70, magenta), SolidBmp(40, 30, cyan), smallJpeg};
    const Pictures bombs{SolidBmp(9000, 7000, magenta), SolidBmp(4000, 3000, cyan),
                         fixtures::WithFrameSize(smallJpeg, 7500, 7500)};
    ASSERT_LT(bombs.claimingFlag.size(), 16000u);

    const auto residentKbShowing = [&](const Pictures& pictures) -> long {
        // A program folder of its own, for its own flags.
        TempFolder programFolder;
        const std::string program = programFolder.File("brevane");
        std::filesystem::copy_file(kProgram, program);
        std::filesystem::create_directory(programFolder.File("flags"));
        fixtures::WriteFile(programFolder.File("flags/BOM.jpg"), pictures.flag);
        fixtures::WriteFile(programFolder.File("flags/ZZZ.jpg"), pictures.claimingFlag);
        const std::string sponsor = m_home.File("sponsor.bmp");
        fixtures::WriteFile(sponsor, pictures.sponsor);

        CLoopbackServer server;
        WriteSettings(ConnectionSection(server.Port()) +
                      "[Settings]\nLogLevel=100\n[2Mon]\nGlobal.Lines=2\nGlobal.SponsorHeight=150\n"
                      "Global.SponsorFile=" +
                      sponsor + "\nTopLeft.Format=\xA4$$FLAG $$LASTNAME\xA4\nTopLeft.Height=120\n");
        auto brevane = Start(program);
        if (!server.Accept(kPatience) || !WaitForLogInOrder({"Tray: " + ConnectedTip(server.Port())})) {
            ADD_FAILURE() << "no connection";
            return -1;
        }
        std::string withFlags = kResult;
        withFlags.replace(withFlags.find("FRA"), 3, "BOM");
        std::string withClaim = kResult;
        withClaim.replace(withClaim.find("FRA"), 3, "ZZZ");
        withClaim.replace(withClaim.find("\\42\\"), 4, "\\43\\");
        EXPECT_TRUE(server.Send(withClaim + "\n" + withFlags + "\n"));
        const std::string shot = std::string(BREVANE_E2E_OUTPUT) + "/picture-bombs.png";
        EXPECT_TRUE(WaitUntil(
            [&] {
                const XDesktop::Screenshot screen = XDesktop::TakeScreenshot(shot);
                return screen.Count(255, 0, 255) > 2000 && screen.Count(0, 255, 255) > 500;
            },
            kPatience))
            << "the sponsor and the flag are not both on the screen; see " << shot;
        const long resident = ResidentKb(brevane->Pid());
        EXPECT_TRUE(ExitThroughTrayMenu(*brevane));
        return resident;
    };
    const long reference = residentKbShowing(small);
    const long withBombs = residentKbShowing(bombs);
    RecordProperty("ResidentKbSmallPictures", std::to_string(reference));
    RecordProperty("ResidentKbPictureBombs", std::to_string(withBombs));
    // Each picture is kept at two million pixels at most, 14 MB decoded and drawn; these three
    // are reduced to about a million pixels each.
    EXPECT_LT(withBombs - reference, 40 * 1024) << reference << " kB with small pictures";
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

    // The display settings show the maximised screen, and closing them (which applies them)
    // keeps it so.
    ASSERT_TRUE(ChooseFromTrayMenu(*brevane, "Down Return"));
    std::vector<std::string> dialog;
    ASSERT_TRUE(WaitUntil(
        [&] { return !(dialog = XDesktop::WindowsNamed("^Configuration affichage")).empty(); }, kPatience));
    ASSERT_TRUE(XDesktop::Focus(dialog.front()));
    XDesktop::Keys("Escape");
    EXPECT_TRUE(
        WaitUntil([] { return XDesktop::WindowsNamed("^Configuration affichage").empty(); }, kPatience))
        << "the dialog stayed";
    EXPECT_TRUE(ShowsWindowOfWidth(*brevane, 1280)) << "closing the dialog shrank the display";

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

// The menu opens beside the icon, so that the next click reaches the icon and never the menu's
// first item; a click on the icon while the menu is open opens it again.
TEST_F(EndToEndTest, EveryClickOnTheIconOpensTheMenuAndNoneRunsAnItem) {
    auto brevane = Start();
    const std::string icon = TrayIconWindow(*brevane);
    ASSERT_FALSE(icon.empty());
    ASSERT_TRUE(WaitUntil([&] { return ShowsLargeWindow(*brevane); }, kPatience));
    // Each opening maps a new menu window.
    std::vector<std::string> menus;
    const auto newMenuOpened = [&] {
        return WaitUntil(
            [&] {
                for (const std::string& window : MenuWindows(*brevane)) {
                    if (std::find(menus.begin(), menus.end(), window) == menus.end()) {
                        menus.push_back(window);
                        return true;
                    }
                }
                return false;
            },
            5s);
    };
    const auto click = [&](int button) {
        XDesktop::RaiseTray();
        XDesktop::Click(icon, 8, 8, button);
        const bool opened = newMenuOpened();
        // A person's next click comes a moment later, once the menu has taken the pointer.
        std::this_thread::sleep_for(300ms);
        return opened;
    };
    // The first click can go unseen when it comes just after the display window came (see
    // ChooseFromTrayMenu); it is repeated until the menu opens.
    ASSERT_TRUE(WaitUntil([&] { return click(3); }, kPatience)) << "the menu never opened";
    for (const int button : {3, 3, 1, 1}) {
        SCOPED_TRACE(button);
        EXPECT_TRUE(click(button)) << "the menu did not open";
    }
    EXPECT_TRUE(XDesktop::WindowsNamed("^Configuration affichage").empty()) << "a click ran the first item";
    XDesktop::Keys("Escape");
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

// --- The event record ---

const std::string kFeed = std::string(BREVANE_BIN_DIR) + "/brevane-feed";

// The first lines of the generated race meetings of seeds 1, 2, ...: results, corrections,
// repeats, race lists, podiums.
std::vector<std::string> RaceLines(std::size_t count) {
    std::vector<std::string> lines;
    for (std::uint32_t seed = 1; lines.size() < count; ++seed) {
        for (FeedLine& line : GenerateLiveRace(seed)) {
            if (lines.size() < count) {
                lines.push_back(std::move(line.text));
            }
        }
    }
    return lines;
}

// What the display decided, in order: the log's messages without the connection, the record, the
// start-up and the one-second timer's list check, which depends on when it ticks.
std::vector<std::string> Decisions(const std::string& log) {
    static const char* const kOthers[] = {
        "Tray: ", "Record", "Filters: ", "*****", "STARTING BREVANE", "List was not set"};
    std::vector<std::string> decisions;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) {
        const std::string message = line.substr(std::min(line.size(), line.find(" : ") + 3));
        if (std::none_of(std::begin(kOthers), std::end(kOthers),
                         [&](const char* other) { return message.starts_with(other); })) {
            decisions.push_back(message);
        }
    }
    return decisions;
}

std::int64_t WallMs() {
    const WallTime now = WallClockNow();
    return now.seconds * 1000 + now.milliseconds;
}

class RecordEndToEndTest : public EndToEndTest {
protected:
    std::string RecordsFolder() const { return DataFolder() + "/records"; }
    std::string DayFile() const { return RecordFilePath(RecordsFolder(), RecordDay(WallClockNow().seconds)); }
};

TEST_F(RecordEndToEndTest, AKilledProgramKeepsEveryLineAndItsReplayDecidesTheSame) {
    constexpr std::size_t kLines = 10000;
    const std::vector<std::string> lines = RaceLines(kLines);
    std::vector<std::string> original;
    std::string recordCopy;
    {
        CLoopbackServer server;
        WriteSettings(ConnectionSection(server.Port()) + "[Settings]\nLogLevel=100\n");
        auto brevane = Start();
        ASSERT_TRUE(server.Accept(kPatience));
        ASSERT_TRUE(WaitForLogInOrder({"Tray: " + ConnectedTip(server.Port())}));

        // 5,000 lines a second for two seconds, then one more second before the kill.
        const std::int64_t sendStart = WallMs();
        for (std::size_t i = 0; i < kLines; i += 50) {
            std::string chunk;
            for (std::size_t j = i; j < i + 50; ++j) {
                chunk += lines[j] + "\n";
            }
            ASSERT_TRUE(server.Send(chunk));
            std::this_thread::sleep_for(10ms);
        }
        const std::int64_t sendEnd = WallMs();
        std::this_thread::sleep_for(1s);
        ::kill(brevane->Pid(), SIGKILL);
        ASSERT_EQ(brevane->WaitExit(kPatience), -SIGKILL);

        EXPECT_EQ(QueryRecord(DayFile(), "PRAGMA integrity_check"), (RecordRows{{"ok"}})) << "the file opens";
        const RecordRows rows =
            QueryRecord(DayFile(), "SELECT arrival_ms, connection, line FROM lines ORDER BY seq");
        ASSERT_EQ(rows.size(), kLines) << "every line up to the last second";
        std::int64_t previous = sendStart;
        for (std::size_t i = 0; i < kLines; ++i) {
            ASSERT_EQ(rows[i][2], lines[i]) << "line " << i;
            const std::int64_t arrival = std::stoll(rows[i][0]);
            ASSERT_GE(arrival, previous) << "line " << i;
            ASSERT_LE(arrival, sendEnd + 1000) << "line " << i;
            EXPECT_EQ(rows[i][1], "1");
            previous = arrival;
        }
        EXPECT_GE(std::stoll(rows.back()[0]) - std::stoll(rows.front()[0]), 1500) << "the pace is kept";
        original = Decisions(Log());
        ASSERT_GT(original.size(), kLines / 2);
        recordCopy = m_home.File("record.db");
        std::filesystem::copy_file(DayFile(), recordCopy);
        std::filesystem::copy_file(DayFile() + "-wal", recordCopy + "-wal");
        std::filesystem::remove_all(DataFolder());
    }

    // A fresh program fed by the replay of that record decides the same, line for line, over one
    // connection: the feed serves the day once and then holds the connection.
    const int port = CLoopbackServer().Port();
    auto feed = Start(kFeed, {"--port", std::to_string(port), "--replay", recordCopy});
    WriteSettings(ConnectionSection(port) + "[Settings]\nLogLevel=100\n");
    auto brevane = Start();
    ASSERT_TRUE(WaitUntil([&] { return Decisions(Log()).size() >= original.size(); }, 2 * kPatience));
    EXPECT_EQ(Decisions(Log()), original);
    const std::string log = Log();
    const std::string connected = "Tray: " + ConnectedTip(port);
    EXPECT_EQ(log.find(connected), log.rfind(connected)) << "the program connected more than once";
}

TEST_F(RecordEndToEndTest, StartUpWritesTheRecordKeysAndRemovesOldDays) {
    std::filesystem::create_directories(RecordsFolder());
    const std::string old = RecordsFolder() + "/Brevane-2000-01-01.db";
    WriteFileText(old, "");
    CLoopbackServer server;
    WriteSettings(ConnectionSection(server.Port()) + "[Settings]\nLogLevel=100\n[Record]\nEnabled=no\n");
    auto brevane = Start();
    ASSERT_TRUE(server.Accept(kPatience));
    ASSERT_TRUE(server.Send(kResult + "\n"));
    ASSERT_TRUE(WaitForLogInOrder({"Record: off (Record/Enabled is 0)", "Handling new result"}));

    EXPECT_FALSE(std::filesystem::exists(old));
    EXPECT_FALSE(std::filesystem::exists(DayFile())) << "nothing recorded";
    const std::string ini = ReadFileText(IniPath());
    EXPECT_NE(ini.find("[Record]\nEnabled=0\nKeepDays=30\n"), std::string::npos) << ini;
    EXPECT_TRUE(ExitThroughTrayMenu(*brevane));
}

// A database the program cannot write never stops the display: recording pauses, the log and the
// tray say why, and recording resumes once the obstacle is gone.
TEST_F(RecordEndToEndTest, BadDatabasesPauseTheRecordButNeverTheDisplay) {
    struct Obstacle {
        const char* name;
        const char* logged;   // what the log says
        const char* trayNote; // what the tooltip adds, "" when recording does not pause
        std::function<void()> set;
        std::function<void(ChildProcess& brevane)> remove;
        std::string program;
        std::vector<std::string> arguments;
        ChildProcess::Environment environment;
    };
    // The soft limit only, which the test may lift again without privileges.
    const std::string fsize = "--fsize=" + std::to_string(3 * 1024 * 1024) + ":unlimited";
    CSqliteDb locker;
    auto makeDayFile = [this] {
        EventRecordOptions options;
        options.folder = RecordsFolder();
        CEventRecord record(options);
        record.AddLine("earlier");
    };
    const bool root = ::geteuid() == 0;
    Obstacle obstacles[] = {
        {"a damaged file",
         "Record: the day's database was damaged; it is kept as",
         "",
         [this] {
             std::filesystem::create_directories(RecordsFolder());
             WriteFileText(DayFile(), std::string(8192, '\x7F'));
         },
         [](ChildProcess&) {},
         kProgram,
         {},
         {}},
        {"a database locked by another program",
         "Record paused: the database is locked by another program",
         "Enregistrement en pause : base verrouill\xE9"
         "e",
         [&] {
             makeDayFile();
             ASSERT_TRUE(locker.Open(DayFile(), SqliteOpen::ReadWriteCreate));
             ASSERT_TRUE(locker.Execute("BEGIN EXCLUSIVE"));
         },
         [&](ChildProcess&) {
             ASSERT_TRUE(locker.Execute("COMMIT"));
             locker.Close();
         },
         kProgram,
         {},
         {}},
        {"a full disk",
         "Record paused: the disk is full",
         "Enregistrement en pause : disque plein",
         [] {},
         [](ChildProcess& brevane) {
             const rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
             ASSERT_EQ(::prlimit(brevane.Pid(), RLIMIT_FSIZE, &unlimited, nullptr), 0)
                 << std::strerror(errno);
         },
         "/usr/bin/prlimit",
         {fsize, kProgram},
         {}},
        {"a read-only folder", "Record paused: the database or its folder is read-only",
         "Enregistrement en pause : base en lecture seule",
         [&] {
             makeDayFile();
             if (root) {
                 // Permissions bind the unprivileged user only: the program runs as nobody.
                 std::filesystem::create_directories(DataFolder() + "/logfiles");
                 CommandOutput("chown -R 65534:65534 " + m_home.Path());
             }
             ::chmod(DayFile().c_str(), 0444);
             ::chmod(RecordsFolder().c_str(), 0555);
         },
         [this](ChildProcess&) {
             ::chmod(RecordsFolder().c_str(), 0755);
             ::chmod(DayFile().c_str(), 0644);
         },
         root ? "/usr/bin/setpriv" : kProgram,
         root ? std::vector<std::string>{"--reuid=65534", "--regid=65534", "--clear-groups", kProgram}
              : std::vector<std::string>{},
         // Without the display's authority file: the window is drawn off screen.
         root ? ChildProcess::Environment{{"QT_QPA_PLATFORM", "offscreen"}} : ChildProcess::Environment{}},
    };
    for (Obstacle& obstacle : obstacles) {
        SCOPED_TRACE(obstacle.name);
        std::filesystem::remove_all(DataFolder());
        CLoopbackServer server;
        WriteSettings(ConnectionSection(server.Port()) + "[Settings]\nLogLevel=100\n");
        obstacle.set();
        auto brevane = Start(obstacle.program, obstacle.arguments, "C.UTF-8", obstacle.environment);
        ASSERT_TRUE(server.Accept(kPatience));

        // Enough results to fill the limited disk; then more, which the display still takes.
        const std::vector<std::string> lines = RaceLines(6000);
        std::size_t sent = 0;
        std::string chunk;
        for (; sent < lines.size(); ++sent) {
            chunk += lines[sent] + "\n";
        }
        ASSERT_TRUE(server.Send(chunk));
        ASSERT_TRUE(WaitForLogInOrder({obstacle.logged}))
            << Log().substr(Log().size() - std::min<std::size_t>(Log().size(), 3000));
        if (*obstacle.trayNote != '\0') {
            EXPECT_TRUE(WaitForLogInOrder({std::string("Tray: ") + obstacle.trayNote}));
        }
        const std::size_t afterPause = Log().size();
        ASSERT_TRUE(server.Send(kResult + "\n"));
        EXPECT_TRUE(WaitForLogInOrder({"Handling new result"}, afterPause)) << "the display goes on";

        obstacle.remove(*brevane);
        if (*obstacle.trayNote != '\0') {
            EXPECT_TRUE(WaitForLogInOrder({"Record resumed: "}, afterPause));
        }
        ::kill(brevane->Pid(), SIGKILL);
        brevane->WaitExit(kPatience);
    }
}

} // namespace
