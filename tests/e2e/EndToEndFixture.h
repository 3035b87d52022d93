#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/ChildProcess.h"
#include "support/TempFolder.h"

inline const std::string kProgram = std::string(BREVANE_BIN_DIR) + "/brevane";

// How long to wait for anything the program should do. Generous for a loaded machine; it costs
// nothing when things go well, since every wait polls and returns as soon as it can.
inline constexpr std::chrono::seconds kPatience{45};

// The program's language is French unless built otherwise, and without a locale it keeps the
// build's language; the tooltips are checked in it.
inline const std::string kNotConnected = "Brevane - Non connect\xE9";
std::string ConnectedTip(int port);

// A detection line of the 10KM, as the timing software sends it.
inline const std::string kResult =
    "kq06\\1\\10.0\\FRA\\10KM\\1\\1\\1\\42\\MARTIN\\Julien\\M\\SEM\\Senior\\AC Rennes\\00:31:45\\20\\2";

// One user of the program: a home with its own data, configuration and runtime folders, so that
// neither the settings nor the single-instance lock meet those of another test.
class EndToEndTest : public ::testing::Test {
protected:
    EndToEndTest();

    std::string DataFolder() const { return m_home.File("data/Ostrel/Brevane"); }
    std::string IniPath() const { return DataFolder() + "/Brevane.ini"; }
    std::string LogPath() const { return DataFolder() + "/logfiles/Brevane.log"; }
    std::string Log() const { return ReadFileText(LogPath()); }

    void WriteSettings(const std::string& text) const;
    std::string ConnectionSection(int port) const;

    // The program, or a command that runs it (prlimit, setpriv), with extra environment entries.
    std::unique_ptr<ChildProcess> Start(const std::string& program = kProgram,
                                        const std::vector<std::string>& arguments = {},
                                        const std::string& locale = "C.UTF-8",
                                        const ChildProcess::Environment& extra = {}) const;

    // True once the log holds every text, in this order, after `from`.
    bool WaitForLogInOrder(const std::vector<std::string>& texts, std::size_t from = 0,
                           std::chrono::milliseconds timeout = kPatience) const;

    // The program's icon in the notification area: its small window inside the tray.
    std::string TrayIconWindow(ChildProcess& process) const;
    // True when the process shows a window larger than a tray icon: the display window, or a menu.
    static bool ShowsLargeWindow(ChildProcess& process);
    // The tray menu's windows: wider than the icon, narrower than the display window.
    static std::vector<std::string> MenuWindows(ChildProcess& process);
    static bool ShowsWindowOfWidth(ChildProcess& process, int width);

    // Right-click on the tray icon and, once the menu is open, the keys that choose an item.
    bool ChooseFromTrayMenu(ChildProcess& process, const std::string& keys) const;
    // The menu's Exit item ("Quitter", second from the bottom). Returns how long the process took
    // to end after the item was chosen. A menu that missed its keys (they can arrive before its
    // keyboard grab on a loaded machine) is closed and opened again.
    std::optional<std::chrono::milliseconds> ExitThroughTrayMenu(ChildProcess& process) const;

    TempFolder m_home;
};
