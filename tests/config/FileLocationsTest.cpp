// Folders made with their parents, and the data folder a test puts elsewhere.
#include "config/FileLocations.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "support/TempFolder.h"

namespace {

// Checks on real folders that a path is created with its missing parents, and that the data folder
// override decides where the settings and log files lie.
TEST(CreateFolderPathTest, MakesMissingParentsAndReportsWhatIsThere) {
    TempFolder temp;
    // A plain file, used below both as a parent that blocks the path and as the path itself.
    WriteFileText(temp.File("file"), "x");
    struct FolderCase {
        const char* name;
        std::string path;
        bool expected;
        std::string madeFolder;
    };
    const FolderCase cases[] = {
        {"empty path", "", false, ""},
        {"existing folder", temp.Path(), true, temp.Path()},
        {"missing parents", temp.File("a/b/c"), true, temp.File("a/b/c")},
        {"trailing slash dropped", temp.File("d/e/"), true, temp.File("d/e")},
        {"two trailing slashes", temp.File("f//"), true, temp.File("f")},
        {"a file in the way", temp.File("file/sub"), false, ""},
        {"a file of that name", temp.File("file"), false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CreateFolderPath(c.path), c.expected);
        // An empty madeFolder marks the cases that must fail, where there is no folder to look
        // for.
        if (!c.madeFolder.empty()) {
            EXPECT_TRUE(std::filesystem::is_directory(c.madeFolder));
        }
    }
}

TEST(DataFolderTest, AnOverrideIsCreatedAndHoldsTheFiles) {
    TempFolder temp;
    const std::string folder = temp.File("data");
    SetDataFolderOverride(folder);
    EXPECT_EQ(GetDataFolder(), folder);
    EXPECT_EQ(GetIniFilePath(), folder + "/Brevane.ini");
    EXPECT_EQ(GetLogFilePath(), folder + "/logfiles/Brevane.log");
    // Nothing here creates the log folder explicitly; it must exist once the paths have been asked
    // for.
    EXPECT_TRUE(std::filesystem::is_directory(folder + "/logfiles"));
    // The override is not tied to this test's objects and would otherwise still point into the
    // temporary folder after it is gone.
    SetDataFolderOverride({});
}

} // namespace
