// The Debian package as a user gets it: unpacked into a folder of its own, its program started
// from there under a real X display with a tray, in a home of its own.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <signal.h>

#include <gtest/gtest.h>

#include "XDesktop.h"
#include "support/ChildProcess.h"
#include "support/LoopbackServer.h"
#include "support/TempFolder.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr auto kPatience = 90s;

// brevane_<version>_<architecture>.deb, as the package fixture made it.
std::string PackagePath() {
    const std::string prefix = "brevane_" BREVANE_VERSION "_";
    for (const fs::directory_entry& entry : fs::directory_iterator(BREVANE_PACKAGE_DIR)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0 && entry.path().extension() == ".deb") {
            return entry.path().string();
        }
    }
    return {};
}

// Every file and folder below a root, with its size and time of last change.
using Listing = std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>>;

Listing ListTree(const std::string& root) {
    Listing listing;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_symlink()) {
            listing[entry.path().string()] = {};
            continue;
        }
        listing[entry.path().string()] = {entry.is_regular_file() ? entry.file_size() : 0,
                                          entry.last_write_time()};
    }
    return listing;
}

// The value of a key of a desktop entry; empty when it has none.
std::string DesktopEntryValue(const std::string& path, const std::string& key) {
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(key + "=", 0) == 0) {
            return line.substr(key.size() + 1);
        }
    }
    return {};
}

// Pixels in the blue of France, the green of Italy, the orange of Ireland and the blues of
// Luxembourg and Sweden, as the program folder's flags have them.
int FlagPixels(const XDesktop::Screenshot& screen) {
    constexpr int kJpegTolerance = 24;
    const std::uint8_t colours[][3] = {
        {0, 85, 164}, {0, 146, 70}, {255, 136, 62}, {0, 161, 222}, {0, 106, 167}};
    int count = 0;
    for (const auto& colour : colours) {
        count += screen.CountNear(colour[0], colour[1], colour[2], kJpegTolerance);
    }
    return count;
}

class PackageTest : public ::testing::Test {
protected:
    PackageTest() {
        for (const char* folder : {"data/Ostrel/Brevane", "config", "cache", "run"}) {
            fs::create_directories(m_home.File(folder));
        }
        fs::permissions(m_home.File("run"), fs::perms::owner_all, fs::perm_options::replace);
    }

    std::string DataFolder() const { return m_home.File("data/Ostrel/Brevane"); }
    std::string Log() const { return ReadFileText(DataFolder() + "/logfiles/Brevane.log"); }

    std::unique_ptr<ChildProcess> Start(const std::string& program,
                                        const std::vector<std::string>& arguments) {
        return std::make_unique<ChildProcess>(
            program, arguments,
            ChildProcess::Environment{{"HOME", m_home.Path()},
                                      {"XDG_DATA_HOME", m_home.File("data")},
                                      {"XDG_CONFIG_HOME", m_home.File("config")},
                                      {"XDG_CACHE_HOME", m_home.File("cache")},
                                      {"XDG_RUNTIME_DIR", m_home.File("run")},
                                      {"QT_QPA_PLATFORM", "xcb"},
                                      {"DBUS_SESSION_BUS_ADDRESS", ""}},
            ChildProcess::Output::Inherited);
    }

    TempFolder m_root;
    TempFolder m_home;
};

TEST_F(PackageTest, UnpackedProgramRunsTheDemoWithItsFlagsAndWritesOnlyInTheUsersFolders) {
    const std::string package = PackagePath();
    ASSERT_FALSE(package.empty()) << "no brevane_" BREVANE_VERSION "_*.deb in " BREVANE_PACKAGE_DIR;
    ASSERT_EQ(CommandOutput("dpkg-deb -x '" + package + "' '" + m_root.Path() + "' && echo unpacked"),
              "unpacked\n");
    const Listing unpacked = ListTree(m_root.Path());

    // A layout with the nation flag in each line's top right position.
    WriteFileText(DataFolder() + "/Brevane.ini",
                  "[Settings]\nLogLevel=100\n[2Mon]\nTopRight.Format=\xA4$$SCLT-CAT $$CAT $$SEX - "
                  "$$SCLT-SEX $$SEX $$FLAG\xA4\n");
    // The command on the PATH, a link into the program folder.
    auto brevane = Start(m_root.File("usr/bin/brevane"), {"--demo"});
    ASSERT_TRUE(brevane->Started());
    ASSERT_TRUE(WaitUntil([&] { return Log().find("STARTING BREVANE") != std::string::npos; }, kPatience))
        << "no banner in " << DataFolder() << "/logfiles/Brevane.log";
    EXPECT_TRUE(WaitUntil([&] { return Log().find("Handling new result") != std::string::npos; }, kPatience))
        << Log();

    // Colours of flags the demo's nations carry, found nowhere else on the screen.
    const std::string shot = std::string(BREVANE_E2E_OUTPUT) + "/package-demo.png";
    EXPECT_TRUE(WaitUntil([&] { return FlagPixels(XDesktop::TakeScreenshot(shot)) > 200; }, kPatience))
        << "no flags on the screen; see " << shot;

    // The menu entry's StartupWMClass names the program's windows.
    const std::string wmClass =
        DesktopEntryValue(m_root.File("usr/share/applications/" BREVANE_APP_ID ".desktop"), "StartupWMClass");
    ASSERT_FALSE(wmClass.empty());
    EXPECT_FALSE(XDesktop::WindowsOfClass(brevane->Pid(), "^" + wmClass + "$").empty());

    ::kill(brevane->Pid(), SIGTERM);
    ASSERT_TRUE(brevane->WaitExit(kPatience));

    EXPECT_TRUE(fs::exists(DataFolder() + "/Brevane.ini"));
    EXPECT_EQ(ListTree(m_root.Path()), unpacked) << "the program wrote below its installation";
}

TEST_F(PackageTest, TheRenderCommandPaintsTheSampleResultsOfItsProgramFolder) {
    const std::string package = PackagePath();
    ASSERT_FALSE(package.empty()) << "no brevane_" BREVANE_VERSION "_*.deb in " BREVANE_PACKAGE_DIR;
    ASSERT_EQ(CommandOutput("dpkg-deb -x '" + package + "' '" + m_root.Path() + "' && echo unpacked"),
              "unpacked\n");
    const std::string picture = m_home.File("layout.png");
    EXPECT_EQ(CommandOutput("QT_QPA_PLATFORM=offscreen '" + m_root.File("usr/bin/brevane-render") +
                            "' --rows 3 --size "
                            "640x360 --out '" +
                            picture + "' 2>/dev/null && echo painted"),
              "painted\n");
    // It ends with an error when it finds no sample results; with them, their texts bring many colours.
    EXPECT_GT(std::stoi(CommandOutput("convert '" + picture + "' -format %k info:")), 20);
    EXPECT_EQ(
        CommandOutput("test -s '" + m_root.File("usr/share/man/man1/brevane-render.1.gz") + "' && echo page"),
        "page\n");
}

} // namespace
