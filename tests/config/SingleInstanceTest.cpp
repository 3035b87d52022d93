// One instance per user and folder, with real processes: refused, killed, and portable copies.
#include "config/SingleInstance.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/ChildProcess.h"
#include "support/TempFolder.h"

namespace {

// Starts a small probe program as real child processes and checks from the lines they print which
// of them gets the instance lock and where each would keep its files. InstallProbe makes copies
// with or without the portable marker, and Environment points them at the test's own folders, so
// the processes of one test compete only with each other. The answer of a "hold" process is read
// before the next one starts; that wait fixes who comes first.
const std::string kProbe = std::string(BREVANE_BIN_DIR) + "/instance_probe";

// Each test gets its own runtime folder (the lock files) and data folder, so it neither meets a
// running program nor leaves files behind.
class SingleInstanceTest : public ::testing::Test {
protected:
    ChildProcess::Environment Environment() const {
        return {{"XDG_RUNTIME_DIR", m_runtime.Path()}, {"XDG_DATA_HOME", m_folder.File("data")}};
    }
    // A copy of the probe in a folder of its own, portable when asked.
    std::string InstallProbe(const std::string& folderName, bool portable) {
        const std::string folder = m_folder.File(folderName);
        std::filesystem::create_directories(folder);
        // Copied because the folder the program runs from decides the answers. copy_file throws if
        // the target exists, so a folder name can be used once per test.
        std::filesystem::copy_file(kProbe, folder + "/instance_probe");
        if (portable) {
            // The marker counts by being there; it needs no content.
            WriteFileText(folder + "/Brevane.portable", "");
        }
        return folder;
    }
    std::vector<std::string> Where(const std::string& folder) {
        ChildProcess probe(folder + "/instance_probe", {"where"}, Environment());
        std::vector<std::string> lines;
        // Six answers: program folder, portable flag, data folder, ini file, log file and lock
        // name. The count must follow the probe.
        for (int i = 0; i < 6; ++i) {
            lines.push_back(probe.ReadLine());
        }
        EXPECT_EQ(probe.Wait(), 0);
        return lines;
    }

    TempFolder m_runtime;
    TempFolder m_folder;
};

TEST_F(SingleInstanceTest, ASecondInstanceIsRefusedUntilTheFirstIsKilled) {
    ChildProcess first(kProbe, {"hold"}, Environment());
    ASSERT_EQ(first.ReadLine(), "acquired");

    ChildProcess second(kProbe, {"hold"}, Environment());
    EXPECT_EQ(second.ReadLine(), "refused");
    EXPECT_EQ(second.Wait(), 1);

    // The killed process gets no chance to clean up, yet its lock must be free for the third one.
    first.Kill();
    ChildProcess third(kProbe, {"hold"}, Environment());
    EXPECT_EQ(third.ReadLine(), "acquired");
}

TEST_F(SingleInstanceTest, PortableCopiesRunOncePerFolder) {
    const std::string one = InstallProbe("one", true);
    const std::string two = InstallProbe("two", true);
    ChildProcess first(one + "/instance_probe", {"hold"}, Environment());
    ASSERT_EQ(first.ReadLine(), "acquired");
    ChildProcess other(two + "/instance_probe", {"hold"}, Environment());
    // Same runtime folder as the first copy, but another program folder, hence another lock.
    EXPECT_EQ(other.ReadLine(), "acquired");
    ChildProcess again(one + "/instance_probe", {"hold"}, Environment());
    EXPECT_EQ(again.ReadLine(), "refused");
}

TEST_F(SingleInstanceTest, FileLocationsFollowThePortableMarker) {
    const std::string portable = InstallProbe("portable", true);
    std::string portableName = portable + "/Brevane.mtx";
    // A portable lock is named after its full path with dashes for slashes: /tmp/a/Brevane.mtx
    // gives -tmp-a-Brevane.mtx.
    std::replace(portableName.begin(), portableName.end(), '/', '-');
    EXPECT_EQ(Where(portable), (std::vector<std::string>{portable, "1", portable, portable + "/Brevane.ini",
                                                         portable + "/logfiles/Brevane.log", portableName}));
    // Asking for the locations also creates the log folder.
    EXPECT_TRUE(std::filesystem::is_directory(portable + "/logfiles"));

    const std::string installed = InstallProbe("installed", false);
    const std::string data = m_folder.File("data/Ostrel/Brevane");
    EXPECT_EQ(Where(installed), (std::vector<std::string>{installed, "0", data, data + "/Brevane.ini",
                                                          data + "/logfiles/Brevane.log", "Brevane.mtx"}));
    EXPECT_TRUE(std::filesystem::is_directory(data + "/logfiles"));
}

} // namespace
