// Windows' file calls on real files whose names are outside the ANSI code page.
#include "platform/Files.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "support/TempFolder.h"

namespace {

// The wide calls and the separators at the seam, on real files of a folder whose name is outside
// the ANSI code page (a Greek and a Chinese letter).
class FilesWindowsTest : public ::testing::Test {
protected:
    // m_temp is built before this constructor body runs, so Folder() already has a parent in which
    // the directory can be created.
    FilesWindowsTest() { std::filesystem::create_directory(Utf8Path(Folder())); }
    // Gives the path in UTF-8 with forward slashes. Utf8Path turns it into a std::filesystem path
    // wherever the standard library is called directly.
    std::string Folder() const { return m_temp.File("R\u00e9sultats \u03a9\u6771"); }
    std::string File(const std::string& name) const { return Folder() + "/" + name; }

    TempFolder m_temp;
};

TEST_F(FilesWindowsTest, ReplacesAppendsAndReadsUnderAnyName) {
    const std::string path = File("Brevane.ini");
    ASSERT_TRUE(ReplaceFileContents(path, "[S]\r\nK=1\r\n"));
    // The first call creates the file and the second overwrites an existing one, two separate
    // cases for a replace on Windows.
    ASSERT_TRUE(ReplaceFileContents(path, "[S]\r\nK=2\r\n"));
    std::string contents;
    ASSERT_EQ(ReadWholeFile(path, contents), ReadResult::Read);
    EXPECT_EQ(contents, "[S]\r\nK=2\r\n");
    // Listing the whole folder shows that the replacement left nothing beside the target.
    EXPECT_EQ(FolderEntries(Folder()), std::vector<std::string>{"Brevane.ini"}) << "no temporary file left";

    const std::string log = File("Brevane.log");
    ASSERT_EQ(AppendToFile(log, "one\n"), AppendResult::Appended);
    ASSERT_EQ(AppendToFile(log, "two\n"), AppendResult::Appended);
    EXPECT_EQ(ReadFileText(log), "one\ntwo\n") << "each write at the end";
    // A missing folder is reported under a result of its own and is not created along the way.
    EXPECT_EQ(AppendToFile(File("missing/Brevane.log"), "x"), AppendResult::FolderMissing);
    EXPECT_EQ(ReadWholeFile(File("none.txt"), contents), ReadResult::Missing);
}

TEST_F(FilesWindowsTest, AReadOnlyFileIsLeftAsItIs) {
    const std::string path = File("kept.ini");
    WriteFileText(path, "K=3\n");
    // On Windows, taking away the owner's write permission sets the file's read-only attribute.
    std::filesystem::permissions(Utf8Path(path), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    EXPECT_FALSE(ReplaceFileContents(path, "K=4\n"));
    EXPECT_EQ(ReadFileText(path), "K=3\n");
    // Write permission is given back because Windows by default refuses to delete a read-only
    // file, which would get in the way of removing the folder.
    std::filesystem::permissions(Utf8Path(path), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
}

TEST_F(FilesWindowsTest, OnlyAFileOnADiskOpensAsARegularFile) {
    WriteFileText(File("picture.jpg"), "bytes");
    EXPECT_NE(OpenRegularFile(File("picture.jpg")), nullptr);
    // NUL and CON are device names that Windows can open like files. A folder and a missing file
    // must give null as well.
    for (const std::string& other : {std::string("NUL"), std::string("CON"), Folder(), File("none.jpg")}) {
        SCOPED_TRACE(other);
        EXPECT_EQ(OpenRegularFile(other), nullptr);
    }
    EXPECT_TRUE(IsFolder(Folder()));
    // The order matters: "a" does not exist yet, so "a/b" has no parent. The next call creates
    // "a", which then receives the renamed picture.
    EXPECT_EQ(MakeOneFolder(File("a/b")), MakeFolderResult::ParentMissing);
    EXPECT_EQ(MakeOneFolder(File("a")), MakeFolderResult::Created);
    EXPECT_TRUE(RenameFile(File("picture.jpg"), File("a/moved.jpg")));
    EXPECT_TRUE(FileExists(File("a/moved.jpg")));
    EXPECT_TRUE(RemoveFile(File("a/moved.jpg")));
    // Removing is judged by the end state, so a second call on the same path succeeds too.
    EXPECT_TRUE(RemoveFile(File("a/moved.jpg"))) << "gone already counts";
}

TEST(ExecutablePathWindowsTest, IsTheProgramItselfWithSlashes) {
    // Windows reports its paths with backslashes. The result must contain none, so that code
    // comparing or joining paths meets one separator.
    const std::string path = ExecutablePath();
    EXPECT_TRUE(path.ends_with("/brevane_core_tests.exe")) << path;
    EXPECT_EQ(path.find('\\'), std::string::npos);
    EXPECT_TRUE(FileExists(path));
}

} // namespace
