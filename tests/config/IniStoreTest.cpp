// The settings store on real files: what it reads, what a write changes, and broken files.
#include "config/IniStore.h"

#include <filesystem>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "support/SettingsSandbox.h"

namespace {

// Runs the settings store against a real file in a sandbox, which each test gets afresh with its
// fixture. A typical test puts a text in place with Given, calls the free read and write
// functions, and compares either the values read or the whole file with FileText. Comparing the
// whole text is what shows that a write left comments, spacing and order alone. Calls without a
// path go to the sandbox's file; a path as last argument picks another one.
class IniStoreTest : public ::testing::Test {
protected:
    void Given(const std::string& text) { WriteFileText(m_sandbox.IniPath(), text); }
    std::string FileText() const { return ReadFileText(m_sandbox.IniPath()); }

    SettingsSandbox m_sandbox;
};

TEST_F(IniStoreTest, ReadsValuesAsTheFileHoldsThem) {
    Given("; hand-written\n"
          "[Connection]\n"
          "  host =   timing.local  \n"
          "PORT=8000\n"
          "Empty=\n"
          "Words=abc\n"
          "Leading=12abc\n"
          "Negative=-40\n"
          "Huge=99999999999\n"
          "Name=Ren\xE9\n"
          "Twice=first\n"
          "Twice=second\n"
          ";Commented=1\n"
          "[Other]\n"
          "Port=1\n");
    struct IntCase {
        const char* key;
        int expected;
    };
    // Names match in any case, so "Port" finds PORT=8000. The default 55 stands in for a key that
    // is missing, empty or commented out, but not for text: "abc" gives 0 and "12abc" gives 12. A
    // number too large for int stops at 2147483647.
    const IntCase ints[] = {
        {"Port", 8000},  {"port", 8000},    {"Empty", 55},        {"Missing", 55},   {"Words", 0},
        {"Leading", 12}, {"Negative", -40}, {"Huge", 2147483647}, {"Commented", 55},
    };
    for (const auto& c : ints) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(ReadIniInt("connection", c.key, 55), c.expected);
    }
    struct StringCase {
        const char* key;
        const char* expected;
    };
    // Unlike the integer read, an empty value is returned as empty and does not give the default.
    // Spaces around key and value are dropped, and the first of two equal keys wins.
    const StringCase strings[] = {
        {"HOST", "timing.local"}, {"Empty", ""}, {"Missing", "dflt"}, {"Name", "Ren\xE9"}, {"Twice", "first"},
    };
    for (const auto& c : strings) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(ReadIniString("Connection", c.key, "dflt"), c.expected);
    }
    EXPECT_EQ(ReadIniInt("Other", "Port", 0), 1);
    EXPECT_EQ(ReadIniInt("Absent", "Port", 3), 3);

    // Key names as written, comments left out, the section's end respected.
    const std::vector<std::string> keys{"host",     "PORT", "Empty", "Words", "Leading",
                                        "Negative", "Huge", "Name",  "Twice", "Twice"};
    // Both "Twice" entries are listed, although reading that key gives only the first one's value.
    EXPECT_EQ(ReadIniKeys("CONNECTION"), keys);
    EXPECT_EQ(ReadIniKeys("Other"), std::vector<std::string>{"Port"});
    EXPECT_TRUE(ReadIniKeys("Absent").empty());
    // A file that does not exist gives an empty list, just like a missing section.
    EXPECT_TRUE(ReadIniKeys("Connection", m_sandbox.IniPath() + ".missing").empty());
}

TEST_F(IniStoreTest, ReadsBooleansByTheirFirstLetter) {
    struct BoolCase {
        const char* stored;
        bool defaultValue;
        bool expected;
    };
    // Y, O and 1 mean true, and other text means false even when the default is true. So "on" is
    // true through its o, while "true" is false because t is not among the letters. Only an empty
    // value falls back to the default.
    const BoolCase cases[] = {
        {"Yes", false, true}, {"OUI", false, true}, {"1", false, true},    {"o", false, true},
        {"No", true, false},  {"0", true, false},   {"true", true, false}, {"x", true, false},
        {"on", false, true},  {"", true, true},     {"", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("stored '") + c.stored + "', default " +
                     (c.defaultValue ? "true" : "false"));
        Given(std::string("[S]\nB=") + c.stored + "\n");
        EXPECT_EQ(ReadIniBool("S", "B", c.defaultValue), c.expected);
    }
    EXPECT_TRUE(ReadIniBool("S", "Missing", true));
    EXPECT_FALSE(ReadIniBool("S", "Missing", false));
}

TEST_F(IniStoreTest, CutsLongValuesTo2047Characters) {
    const std::string value(3000, 'v');
    // The write takes all 3000 characters without complaint; what counts is that reading gives
    // back the first 2047.
    WriteIniString("S", "Long", value);
    EXPECT_EQ(ReadIniString("S", "Long", ""), value.substr(0, 2047));
}

TEST_F(IniStoreTest, WritesChangeOnlyWhatTheyTouch) {
    const std::string handEdited = "; settings by hand\n"
                                   "[Connection]\n"
                                   "  Host  =  old.host   \n"
                                   "Unknown=keep me\n"
                                   "\n"
                                   "# another comment\n"
                                   "[Settings]\n"
                                   "LogLevel=0\n"
                                   "\n";
    struct EditCase {
        const char* name;
        // The edit is stored as a call so that it runs only after the loop has put the starting
        // text in place.
        std::function<void()> edit;
        std::string expected;
    };
    // Each case gives the whole file expected after one edit. A new key goes right after the last
    // key of its section, before the blank line that separates it from the next. In the last case
    // the value is cut at its line break, so "5\n[Evil]\nX=1" stores 5 and cannot add a section or
    // key.
    const EditCase cases[] = {
        {"value replaced in place, spacing kept", [] { WriteIniString("connection", "HOST", "new.host"); },
         "; settings by hand\n[Connection]\n  Host  =  new.host   \nUnknown=keep me\n\n# another comment\n"
         "[Settings]\nLogLevel=0\n\n"},
        {"new key after the last key of its section", [] { WriteIniInt("Connection", "Port", 7931); },
         "; settings by hand\n[Connection]\n  Host  =  old.host   \nUnknown=keep me\nPort=7931\n\n"
         "# another comment\n[Settings]\nLogLevel=0\n\n"},
        {"new section at the end", [] { WriteIniBool("Filters", "BDiscardUnfilteredRaces", false); },
         handEdited + "[Filters]\nBDiscardUnfilteredRaces=0\n"},
        {"key deleted, nothing else", [] { DeleteIniKey("Connection", "unknown"); },
         "; settings by hand\n[Connection]\n  Host  =  old.host   \n\n# another comment\n"
         "[Settings]\nLogLevel=0\n\n"},
        {"deleting a missing key changes nothing", [] { DeleteIniKey("Settings", "BListAlwaysAtEnd"); },
         handEdited},
        {"a line break ends the value", [] { WriteIniString("Settings", "LogLevel", "5\n[Evil]\nX=1"); },
         "; settings by hand\n[Connection]\n  Host  =  old.host   \nUnknown=keep me\n\n# another comment\n"
         "[Settings]\nLogLevel=5\n\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts again from the same text, so the edits do not add up.
        Given(handEdited);
        c.edit();
        EXPECT_EQ(FileText(), c.expected);
    }
}

TEST_F(IniStoreTest, KeepsWindowsLineEndsAndUsesThemForNewLines) {
    // The last line has no line end on purpose: adding Extra must first finish the LogLevel line,
    // or the two would run together.
    Given("[Connection]\r\nHost=a\r\n[Settings]\r\nLogLevel=0");
    WriteIniString("Connection", "Host", "b");
    WriteIniInt("Connection", "Port", 1);
    WriteIniInt("Settings", "Extra", 2);
    EXPECT_EQ(FileText(), "[Connection]\r\nHost=b\r\nPort=1\r\n[Settings]\r\nLogLevel=0\r\nExtra=2\r\n");
    EXPECT_EQ(ReadIniString("Connection", "Host", ""), "b");
}

TEST_F(IniStoreTest, FirstWriteCreatesTheFileAndASecondFileIsKeptApart) {
    // With no file yet, the read gives its default. The file compared below holds just the one key
    // written after it.
    EXPECT_EQ(ReadIniInt("Connection", "Port", 7931), 7931);
    WriteIniInt("Connection", "Port", 7931);
    EXPECT_EQ(FileText(), "[Connection]\nPort=7931\n");

    const std::string mon = m_sandbox.Folder().File("layout.mon");
    WriteIniInt("2Mon", "Global.Lines", 8, mon);
    EXPECT_EQ(ReadIniInt("2Mon", "Global.Lines", 0, mon), 8);
    // The key written to the second file must not show up in the default one, so this read gives
    // 0.
    EXPECT_EQ(ReadIniInt("2Mon", "Global.Lines", 0), 0);
    EXPECT_EQ(FileText(), "[Connection]\nPort=7931\n");
}

TEST_F(IniStoreTest, AFileThatCannotBeWrittenOrReadIsLeftAlone) {
    // A folder in place of the file: it can be neither read nor replaced.
    const std::string folderPath = m_sandbox.Folder().File("folder.ini");
    std::filesystem::create_directory(folderPath);
    // The failed write is not reported to the caller; it shows only in the read below, which still
    // gives its default.
    WriteIniInt("S", "K", 1, folderPath);
    EXPECT_EQ(ReadIniInt("S", "K", 9, folderPath), 9);
    EXPECT_TRUE(std::filesystem::is_directory(folderPath));

    // A file made read-only stays as it is, although its folder would let a rename replace it.
    for (const auto readOnly : {std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                    std::filesystem::perms::others_read,
                                std::filesystem::perms::owner_read}) {
        Given("[S]\nK=3\n");
        std::filesystem::permissions(m_sandbox.IniPath(), readOnly);
        WriteIniInt("S", "K", 1);
        WriteIniString("S", "New", "x");
        EXPECT_EQ(FileText(), "[S]\nK=3\n");
        // A refused write must not loosen the permissions either.
        EXPECT_EQ(std::filesystem::status(m_sandbox.IniPath()).permissions(), readOnly);
        EXPECT_EQ(ReadIniInt("S", "K", 9), 3);
        // Write permission is given back so that Given can fill the file again on the next pass.
        std::filesystem::permissions(m_sandbox.IniPath(), std::filesystem::perms::owner_all);
    }

    // The parent folder is missing, and a write does not create it.
    const std::string nowhere = m_sandbox.Folder().File("missing/Brevane.ini");
    WriteIniInt("S", "K", 1, nowhere);
    EXPECT_FALSE(std::filesystem::exists(nowhere));

    // With an empty path there is no file to use: the write is dropped and the read gives its
    // default.
    SetIniPath("");
    WriteIniInt("S", "K", 1);
    EXPECT_EQ(ReadIniInt("S", "K", 4), 4);
}

TEST_F(IniStoreTest, WritesLeaveNoTemporaryFileBehind) {
    WriteIniInt("S", "A", 1);
    WriteIniInt("S", "B", 2);
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator(m_sandbox.Folder().Path())) {
        ++files;
    }
    // The settings file itself is the one entry expected; a leftover working file would make it
    // two.
    EXPECT_EQ(files, 1u);
}

TEST_F(IniStoreTest, BatchGivesTheSameFileAsSingleWritesInOrder) {
    const std::string start = "[2Mon]\nGlobal.Lines=3\nOther=x\n";
    CIniBatch batch;
    batch.WriteInt("2Mon", "Global.Lines", 10);
    batch.WriteString("2Mon", "Global.Font", "Arial");
    batch.WriteBool("2Mon", "Global.BSponsorBottom", true);
    // The same key is written a second time on purpose: the later value must win, and the key must
    // still appear once.
    batch.WriteString("2Mon", "Global.Font", "Verdana");

    Given(start);
    // Replaying the batch's entries as single writes gives the text that the batch write must
    // match.
    for (const auto& entry : batch.Entries()) {
        WriteIniString(entry.section, entry.key, entry.value);
    }
    const std::string oneByOne = FileText();

    Given(start);
    WriteIniBatch(batch);
    EXPECT_EQ(FileText(), oneByOne);
    // The literal guards against both ways being wrong alike. Global.Lines changes in place from 3
    // to 10, Global.Font is added after Other and keeps that place when Verdana replaces Arial,
    // and the boolean is stored as 1.
    EXPECT_EQ(FileText(), "[2Mon]\nGlobal.Lines=10\nOther=x\nGlobal.Font=Verdana\nGlobal.BSponsorBottom=1\n");
}

TEST_F(IniStoreTest, TwoThreadsWritingLoseNoWrite) {
    constexpr int kWrites = 1000;
    // The prefix keeps the two threads' keys apart, A0 to A999 and B0 to B999, so neither
    // overwrites a value of the other.
    auto writer = [](const std::string& prefix) {
        for (int i = 0; i < kWrites; ++i) {
            WriteIniInt("Race", prefix + std::to_string(i), i);
        }
    };
    // Each write has to keep the rest of the file. If two overlapped, one could save a text that
    // lacks the key the other had just added.
    std::thread first(writer, "A");
    std::thread second(writer, "B");
    first.join();
    second.join();

    for (const std::string prefix : {"A", "B"}) {
        SCOPED_TRACE(prefix);
        int lost = 0;
        for (int i = 0; i < kWrites; ++i) {
            // The default -1 equals no value of i, so a missing key counts as lost, as does a
            // wrong value.
            lost += ReadIniInt("Race", prefix + std::to_string(i), -1) != i;
        }
        EXPECT_EQ(lost, 0);
    }
}

} // namespace
