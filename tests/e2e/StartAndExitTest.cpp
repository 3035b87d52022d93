// Starting and ending the program as a user does: first start, language, settings, signals, demo, second
// start.
#include <csignal>
#include <filesystem>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "EndToEndFixture.h"
#include "XDesktop.h"
#include "support/LoopbackServer.h"
#include "support/TempFolder.h"

namespace {

using namespace std::chrono_literals;

// No settings are written beforehand, so all the keys checked here come from the program itself,
// with its defaults.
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
    // Filter strings are not among the keys a first start writes.
    EXPECT_EQ(ini.find("RaceFilterString_"), std::string::npos);

    const std::string banner = "*****************************";
    const std::string log = Log();
    // The newlines cut out the first three log lines. Searching for " : " plus the text skips the
    // time in front of each entry.
    const std::size_t first = log.find('\n');
    const std::size_t second = log.find('\n', first + 1);
    const std::size_t third = log.find('\n', second + 1);
    ASSERT_NE(third, std::string::npos) << log;
    EXPECT_NE(log.substr(0, first).find(" : " + banner), std::string::npos) << log;
    EXPECT_NE(log.substr(first, second - first).find(" : STARTING BREVANE"), std::string::npos) << log;
    EXPECT_NE(log.substr(second, third - second).find(" : " + banner), std::string::npos) << log;

    EXPECT_TRUE(ExitThroughTrayMenu(*brevane));
}

// Both cases use the English locale and no server, so the language setting alone accounts for the
// French tooltip in the second.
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
        // Done before the settings are written and the program starts, so that neither case reads
        // what the other left in this folder.
        std::filesystem::remove_all(DataFolder());
        WriteSettings("[Settings]\nLogLevel=100\n" + std::string(c.settings));
        auto brevane = Start(kProgram, {}, c.locale);
        EXPECT_TRUE(WaitForLogInOrder({c.tip}));
        EXPECT_TRUE(ExitThroughTrayMenu(*brevane));
    }
}

// The server accepts but sends nothing, so a program that waited for data before ending would go
// past the one-second limit.
TEST_F(EndToEndTest, ExitWhileConnectedToASilentPeerEndsAtOnceAndLeavesNoIcon) {
    CLoopbackServer server;
    WriteSettings(ConnectionSection(server.Port()) + "[Settings]\nLogLevel=100\n");
    auto brevane = Start();
    ASSERT_TRUE(server.Accept(kPatience));
    ASSERT_TRUE(WaitForLogInOrder({"Tray: " + ConnectedTip(server.Port())}));

    const auto exitTime = ExitThroughTrayMenu(*brevane);
    ASSERT_TRUE(exitTime);
    EXPECT_LT(exitTime->count(), 1000);
    // Zero patience: the process has to have ended by the time the menu helper returned, and this
    // just collects its status.
    EXPECT_EQ(*brevane->WaitExit(0ms), 0);
    EXPECT_TRUE(XDesktop::WindowsOf(brevane->Pid()).empty());
    // The closing entry also has to be in the log already, with no time left for it to appear.
    EXPECT_TRUE(WaitForLogInOrder({"ENDING BREVANE"}, 0, 0ms));
}

// A settings file the user made read-only is read, used and left exactly as it was, although its
// folder would let the program replace it.
TEST_F(EndToEndTest, AReadOnlySettingsFileIsUsedAndLeftAsItIs) {
    CLoopbackServer server;
    // Kept in a variable because the file is compared with it byte for byte after the exit.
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
    // The mask drops the file type and keeps the permission bits together with set-user-ID,
    // set-group-ID and sticky. A replacement file with the same text but an ordinary mode would
    // fail here.
    EXPECT_EQ(info.st_mode & 07777, 0444u);
}

// A value outside the display dialog's ranges in the settings file once put up a range message
// before the connection started, at every start, until someone clicked it away.
TEST_F(EndToEndTest, OutOfRangeDisplayValuesNeitherAskNorHoldUpTheConnection) {
    // Each logged text starts with the offending line itself, so a message about another setting
    // or value does not match.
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
        // Removing the log keeps an earlier round's messages from satisfying this round's wait.
        std::filesystem::remove(LogPath());
        WriteSettings(ConnectionSection(server.Port()) + "[Settings]\nLogLevel=100\n[2Mon]\n" + c.line +
                      "\n");
        auto brevane = Start();
        EXPECT_TRUE(server.Accept(kPatience));
        // The order counts: the value is reported before the connection is shown, and nobody
        // clicks anything in between.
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
        // The icon has to be there before the signal, or finding no windows afterwards would say
        // nothing about its removal.
        ASSERT_FALSE(TrayIconWindow(*brevane).empty());

        // The steady clock is not moved by changes to the system time, and reading it before the
        // kill counts the whole ending.
        const auto sent = std::chrono::steady_clock::now();
        ::kill(brevane->Pid(), signalNumber);
        const std::optional<int> status = brevane->WaitExit(kPatience);
        const auto took = std::chrono::steady_clock::now() - sent;
        ASSERT_TRUE(status) << "the program did not end";
        // Had the signal's default action ended the process, the status would be negative, such as
        // -15 for SIGTERM.
        EXPECT_EQ(*status, 0);
        EXPECT_LT(took, 1s);
        const std::string name = signalNumber == SIGTERM ? "SIGTERM" : "SIGINT";
        EXPECT_TRUE(WaitForLogInOrder({name + " received: ending as on Exit", "ENDING BREVANE"}, 0, 0ms))
            << Log();
        const std::string ini = ReadFileText(IniPath());
        // The settings written above have no such section, so the program itself must have added
        // it.
        EXPECT_NE(ini.find("[ReducedWindow]"), std::string::npos) << ini;
        EXPECT_TRUE(XDesktop::WindowsOf(brevane->Pid()).empty());
    }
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
    // Filled inside the wait below, so it holds the windows found by the last poll; the assertion
    // makes front() valid.
    std::vector<std::string> dialog;
    ASSERT_TRUE(WaitUntil(
        [&] { return !(dialog = XDesktop::WindowsNamed("^Configuration affichage")).empty(); }, kPatience));
    // Escape goes to the window that has the focus, so the dialog must get it first.
    ASSERT_TRUE(XDesktop::Focus(dialog.front()));
    XDesktop::Keys("Escape");
    EXPECT_TRUE(
        WaitUntil([] { return XDesktop::WindowsNamed("^Configuration affichage").empty(); }, kPatience))
        << "the dialog stayed";
    EXPECT_TRUE(ShowsWindowOfWidth(*brevane, 1280)) << "closing the dialog shrank the display";

    // The settings are read after the exit, so that anything saved on the way out is checked too.
    ASSERT_TRUE(ExitThroughTrayMenu(*brevane));

    // Neither the demo's connection nor its screen mode reached the settings file.
    const std::string ini = ReadFileText(IniPath());
    EXPECT_NE(ini.find("Host=timing-pc"), std::string::npos) << ini;
    EXPECT_NE(ini.find("Port=7000"), std::string::npos) << ini;
    // These two would be the traces of the maximised demo window: its mode and its right edge on
    // the 1280-pixel screen.
    EXPECT_EQ(ini.find("DisplayMode=1"), std::string::npos) << ini;
    EXPECT_EQ(ini.find("Right=1280"), std::string::npos) << ini;
}

// Silent means status 0 and no message box, with the first program still running.
TEST_F(EndToEndTest, SecondStartOfAnInstalledProgramEndsSilently) {
    auto first = Start();
    ASSERT_FALSE(TrayIconWindow(*first).empty());

    auto second = Start();
    const auto status = second->WaitExit(kPatience);
    ASSERT_TRUE(status) << "the second instance kept running";
    EXPECT_EQ(*status, 0);
    // The anchors match the whole title, so a window with a longer name is not taken for the
    // message box.
    EXPECT_TRUE(XDesktop::WindowsNamed("^Pavix$").empty());
    EXPECT_TRUE(first->Running());

    EXPECT_TRUE(ExitThroughTrayMenu(*first));
}

TEST_F(EndToEndTest, SecondStartOfAPortableProgramSaysItRunsAlready) {
    // A program folder of its own, marked portable: settings and log live beside the program.
    TempFolder programFolder;
    const std::string program = programFolder.File("brevane");
    // The copy lets the marker file stand beside the program without making the one used by the
    // other tests portable.
    std::filesystem::copy_file(kProgram, program);
    WriteFileText(programFolder.File("Brevane.portable"), "");

    auto first = Start(program);
    // The second start waits for the first one's icon, so that it meets a program that is already
    // up.
    ASSERT_FALSE(TrayIconWindow(*first).empty());
    EXPECT_TRUE(std::filesystem::exists(programFolder.File("Brevane.ini")));

    auto second = Start(program);
    std::vector<std::string> box;
    ASSERT_TRUE(WaitUntil([&] { return !(box = XDesktop::WindowsNamed("^Pavix$")).empty(); }, kPatience))
        << "no message box captioned Pavix";
    // The second program stays alive as long as its box is open; Return closes the box, and the
    // process then ends with status 0.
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
