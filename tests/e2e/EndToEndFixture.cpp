// The shared fixture of the end-to-end tests: one user's home, the program started in it, and the
// tray, the log and the settings file as that user meets them.
#include "EndToEndFixture.h"

#include <filesystem>

#include <sys/stat.h>

#include "XDesktop.h"
#include "support/LoopbackServer.h"

using namespace std::chrono_literals;

// Drives the program from outside: it prepares a private home, starts the process there, then
// observes it by polling its log and its X windows. Settings are written before Start, whose
// process is then passed to the window and menu helpers. Those recognise windows by size and
// position alone, so a changed layout can break them. The tooltip built here holds single-byte
// accented letters, which a log search has to match byte for byte.
std::string ConnectedTip(int port) {
    return "Brevane - Connect\xE9 \xE0 127.0.0.1 sur le port " + std::to_string(port);
}

// The folders exist before a test body runs, so Start can point the XDG variables at them. The
// runtime folder is closed to other users, as the XDG rules require.
EndToEndTest::EndToEndTest() {
    for (const char* folder : {"data", "config", "cache", "run"}) {
        std::filesystem::create_directories(m_home.File(folder));
    }
    ::chmod(m_home.File("run").c_str(), 0700);
}

void EndToEndTest::WriteSettings(const std::string& text) const {
    std::filesystem::create_directories(DataFolder());
    WriteFileText(IniPath(), text);
}

// Ends with a newline so that a caller can append the next section directly.
std::string EndToEndTest::ConnectionSection(int port) const {
    return "[Connection]\nHost=127.0.0.1\nPort=" + std::to_string(port) + "\nReconnectSeconds=3\n";
}

std::unique_ptr<ChildProcess> EndToEndTest::Start(const std::string& program,
                                                  const std::vector<std::string>& arguments,
                                                  const std::string& locale,
                                                  const ChildProcess::Environment& extra) const {
    // LC_ALL and LC_MESSAGES would override LANG, so they are emptied to let the locale argument
    // decide. The xcb platform puts the windows on the X display that the helpers query.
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
    // Applied last, so an extra entry replaces a default of the same name, such as another
    // QT_QPA_PLATFORM.
    for (const auto& [name, value] : extra) {
        environment[name] = value;
    }
    auto process =
        std::make_unique<ChildProcess>(program, arguments, environment, ChildProcess::Output::Inherited);
    EXPECT_TRUE(process->Started());
    return process;
}

bool EndToEndTest::WaitForLogInOrder(const std::vector<std::string>& texts, std::size_t from,
                                     std::chrono::milliseconds timeout) const {
    return WaitUntil(
        [&] {
            // The log is read afresh at each poll because the program is still writing it. An
            // offset past its current end finds nothing yet, and polling goes on.
            const std::string log = Log();
            std::size_t at = from;
            for (const std::string& text : texts) {
                at = log.find(text, at);
                if (at == std::string::npos) {
                    return false;
                }
                // Searching resumes behind the match, so a text listed twice must occur twice.
                at += text.size();
            }
            return true;
        },
        timeout);
}

// Returns an empty string when no window fits within kPatience; callers check for that.
std::string EndToEndTest::TrayIconWindow(ChildProcess& process) const {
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

// Looks once without waiting, so callers that expect a change wrap it in WaitUntil. Both sides
// must exceed 300 pixels.
bool EndToEndTest::ShowsLargeWindow(ChildProcess& process) {
    for (const std::string& window : XDesktop::WindowsOf(process.Pid(), true)) {
        const auto geometry = XDesktop::GeometryOf(window);
        if (geometry && geometry->width > 300 && geometry->height > 300) {
            return true;
        }
    }
    return false;
}

std::vector<std::string> EndToEndTest::MenuWindows(ChildProcess& process) {
    std::vector<std::string> menus;
    for (const std::string& window : XDesktop::WindowsOf(process.Pid(), true)) {
        const auto geometry = XDesktop::GeometryOf(window);
        // Accepts widths from 65 to 499. There is no minimum height, and a window without a
        // geometry is skipped.
        if (geometry && geometry->width > 64 && geometry->width < 500 && geometry->height < 400) {
            menus.push_back(window);
        }
    }
    return menus;
}

bool EndToEndTest::ShowsWindowOfWidth(ChildProcess& process, int width) {
    for (const std::string& window : XDesktop::WindowsOf(process.Pid(), true)) {
        const auto geometry = XDesktop::GeometryOf(window);
        if (geometry && geometry->width == width) {
            return true;
        }
    }
    return false;
}

bool EndToEndTest::ChooseFromTrayMenu(ChildProcess& process, const std::string& keys) const {
    const std::string icon = TrayIconWindow(process);
    if (icon.empty()) {
        ADD_FAILURE() << "no tray icon";
        return false;
    }
    // Counted once, before the first click, so a menu that opens late still counts on a later
    // attempt. A menu already open is part of this number and cannot pass for a new one.
    const std::size_t before = XDesktop::WindowsOf(process.Pid(), true).size();
    // A click that comes just after a window of the program came or went can go unseen; one that
    // opened no menu is repeated.
    const auto menuOpened = [&] {
        XDesktop::RaiseTray();
        XDesktop::Click(icon, 8, 8, 3);
        return WaitUntil([&] { return XDesktop::WindowsOf(process.Pid(), true).size() > before; }, 5s);
    };
    // Each attempt waits up to 5 seconds for its menu, and attempts repeat until kPatience runs
    // out.
    if (!WaitUntil(menuOpened, kPatience)) {
        ADD_FAILURE() << "the tray menu did not open";
        return false;
    }
    XDesktop::Keys(keys);
    return true;
}

std::optional<std::chrono::milliseconds> EndToEndTest::ExitThroughTrayMenu(ChildProcess& process) const {
    // The first Up selects the bottom item and the second the one above it. If the menu never
    // opens, ChooseFromTrayMenu has already recorded the failure, so there is no retry.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (!ChooseFromTrayMenu(process, "Up Up Return")) {
            return std::nullopt;
        }
        // Taken after the keys are sent, so the time spent opening the menu is left out.
        const auto chosen = std::chrono::steady_clock::now();
        // Tests whether a status is present, not its value, so exit status 0 counts as ended.
        if (process.WaitExit(10s)) {
            return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                         chosen);
        }
        // Closes a leftover menu, which would otherwise be counted as open in the next attempt.
        XDesktop::Keys("Escape");
    }
    ADD_FAILURE() << "the program did not end";
    return std::nullopt;
}
