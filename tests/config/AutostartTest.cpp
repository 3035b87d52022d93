// The start-at-login desktop entry on real files: where it goes, what it holds, when it counts.
#include "config/Autostart.h"

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "support/EnvironmentScope.h"
#include "support/TempFolder.h"

namespace {

// Points XDG_CONFIG_HOME at a temporary folder for each test, then turns the start-at-login entry
// on and off there and looks at the file itself. The state is read back from that file, so an
// entry written by hand counts as much as one written by the program. The quoting rules are
// checked on the generated text alone, without writing a file.
const std::string kEntryName = "/autostart/" BREVANE_APP_ID ".desktop";

class AutostartTest : public ::testing::Test {
protected:
    std::string EntryPath() const { return m_config.Path() + kEntryName; }

    TempFolder m_config;
    // Must stay declared after m_config: it is initialised from that folder's path and is
    // destroyed before the folder.
    EnvironmentScope m_configHome{"XDG_CONFIG_HOME", m_config.Path()};
};

TEST_F(AutostartTest, EntryLivesInTheConfigurationFolderOrInTheHomesDefault) {
    EXPECT_EQ(AutostartEntryPath(), EntryPath());
    TempFolder home;
    EnvironmentScope homeScope("HOME", home.Path());
    // A relative value is treated like an unset one, as the XDG base directory rules ask, and both
    // lead to .config in the home folder.
    for (const std::optional<std::string>& value :
         {std::optional<std::string>{}, std::optional<std::string>{"relative/cfg"}}) {
        SCOPED_TRACE(value.value_or("unset"));
        EnvironmentScope configHome("XDG_CONFIG_HOME", value);
        EXPECT_EQ(AutostartEntryPath(), home.Path() + "/.config" + kEntryName);
    }
}

TEST_F(AutostartTest, EnableWritesAValidEntryAndDisableRemovesIt) {
    EXPECT_FALSE(IsAutostartOn());
    ASSERT_TRUE(EnableAutostart("/usr/lib/brevane/brevane"));
    EXPECT_TRUE(IsAutostartOn());
    const std::string text = ReadFileText(EntryPath());
    EXPECT_NE(text.find("\nExec=\"/usr/lib/brevane/brevane\"\n"), std::string::npos) << text;
    // Needs desktop-file-validate on the machine that runs the tests; a missing tool also gives a
    // nonzero status and fails here.
    EXPECT_EQ(std::system(("desktop-file-validate '" + EntryPath() + "'").c_str()), 0) << text;

    EXPECT_TRUE(DisableAutostart());
    EXPECT_FALSE(IsAutostartOn());
    EXPECT_FALSE(std::filesystem::exists(EntryPath()));
    // Nothing is left to remove the second time, and that still counts as success.
    EXPECT_TRUE(DisableAutostart());
}

TEST_F(AutostartTest, ProgramPathsAreQuotedAndEscapedForExec) {
    // The two keys escape differently: a percent sign starts a field code in Exec and is doubled
    // there, while TryExec is a plain path with neither quotes nor doubling.
    const struct {
        std::string path;
        std::string exec;
        std::string tryExec;
    } cases[] = {
        {"/opt/brevane/brevane", R"(Exec="/opt/brevane/brevane")", "TryExec=/opt/brevane/brevane"},
        {"/home/anne/Mes programmes/brevane", R"(Exec="/home/anne/Mes programmes/brevane")",
         "TryExec=/home/anne/Mes programmes/brevane"},
        // Inside the quotes \ " ` $ take a backslash, then the value escapes every backslash once more.
        {R"(/srv/a"b`c$d\e/brevane)", R"(Exec="/srv/a\\"b\\`c\\$d\\\\e/brevane")",
         R"(TryExec=/srv/a"b`c$d\\e/brevane)"},
        {"/srv/100%/brevane", R"(Exec="/srv/100%%/brevane")", "TryExec=/srv/100%/brevane"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string text = AutostartEntryText(c.path);
        // The line feeds on both sides demand a whole line, so anything extra after the value
        // fails too.
        EXPECT_NE(text.find("\n" + c.exec + "\n"), std::string::npos) << text;
        EXPECT_NE(text.find("\n" + c.tryExec + "\n"), std::string::npos) << text;
    }
}

TEST_F(AutostartTest, AnEntryTheDesktopHidesCountsAsOffAndEnablingRewritesIt) {
    std::filesystem::create_directories(m_config.Path() + "/autostart");
    // The blanks around the equals sign are deliberate input: the key must be recognised with
    // them.
    WriteFileText(EntryPath(), "[Desktop Entry]\nType=Application\nExec=brevane\nHidden = true\n");
    EXPECT_FALSE(IsAutostartOn());
    ASSERT_TRUE(EnableAutostart("/usr/lib/brevane/brevane"));
    EXPECT_TRUE(IsAutostartOn());
}

TEST_F(AutostartTest, AFileInPlaceOfTheFolderMakesEnablingFail) {
    // A plain file now has the folder's name, so the entry's path cannot be created.
    WriteFileText(m_config.Path() + "/autostart", "");
    EXPECT_FALSE(EnableAutostart("/usr/lib/brevane/brevane"));
    EXPECT_FALSE(IsAutostartOn());
}

} // namespace
