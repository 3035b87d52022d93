// The settings at start-up: the keys written, the values taken, old keys moved, the language.
#include "config/Settings.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "config/IniStore.h"
#include "support/EnvironmentScope.h"
#include "support/SettingsSandbox.h"

namespace {

// Runs the settings object against an ini file in a sandbox folder and compares the values, the
// file text and the log that result. A test writes the file with Given, calls Start or one read or
// save method, then looks at Values(), FileText() and what the start-up callbacks recorded.
// ReadIniString, WriteIniString and DeleteIniKey take no path, and the tests count on them
// reaching the sandbox's ini file. Within one test the settings object keeps its values from call
// to call, so Restart comes first where a later step must not see earlier ones.
class SettingsStartupTest : public ::testing::Test {
protected:
    // Replaces the whole file, so keys written by an earlier case of a table are gone before the
    // next one is read.
    void Given(const std::string& text) { WriteFileText(m_sandbox.IniPath(), text); }
    std::string FileText() const { return ReadFileText(m_sandbox.IniPath()); }
    std::string LogText() const { return ReadFileText(m_sandbox.LogPath()); }

    // Runs the start-up and records what it hands to the filters.
    void Start() {
        // The callbacks are positional: the discard flag, the all-races text, then one call per
        // race filter. The two lists are appended to, so a second Start in the same test adds to
        // them, while the flag is overwritten.
        m_settings.RunSettingsStartup({
            [this](bool discard) { m_discard = discard; },
            [this](const std::string& text) { m_allRaces.push_back(text); },
            [this](const std::string& text) { m_raceFilters.push_back(text); },
        });
    }

    // The values back at their start, as in a new run.
    void Restart() {
        // Resets only the values in memory; the ini file stays as it is. Whatever is found after
        // the next read must therefore come from the file or from a default, not from the step
        // before.
        m_settings.Update([](SettingsValues& values) { values = SettingsValues{}; });
    }

    // Declared before the settings so that it is constructed first and destroyed last.
    SettingsSandbox m_sandbox;
    CProgramSettings m_settings;
    // Empty until the start-up calls back, which keeps "never called" apart from "called with
    // false".
    std::optional<bool> m_discard;
    std::vector<std::string> m_allRaces;
    std::vector<std::string> m_raceFilters;
};

TEST_F(SettingsStartupTest, AFreshStartWritesEveryStartUpKeyAndNothingElse) {
    Start();
    // The comparison takes in the complete file, so it fixes the order of sections and keys as
    // well as the defaults. A new start-up key, or one written in another place, has to be added
    // here too. TimeoutConnectSeconds is absent because the start-up does not write it.
    EXPECT_EQ(FileText(),
              "[Connection]\nPort=7931\nHost=localhost\nReconnectSeconds=10\n"
              "\n[Settings]\nLogLevel=0\nBDisplayAlwaysEndOfList=1\nBDisplaySexColorBackground=1\n"
              "Language=auto\n"
              "\n[2Mon]\nReducedHandleHeight=30\nBUseLastReducedPosition=0\nBTopMostWhenReduced=0\n"
              "\n[Web]\nEnabled=0\nPort=7932\nAddress=\nRemoteControl=0\nRemoteToken=\nShareHost=\nEventName="
              "\nNames=\n"
              "\n[Filters]\nBDiscardUnfilteredRaces=0\n");
    // The all-races callback runs exactly once even though the file holds no such key, while the
    // race callback does not run at all.
    EXPECT_EQ(m_allRaces, std::vector<std::string>{""});
    EXPECT_TRUE(m_raceFilters.empty());
    EXPECT_NE(LogText().find("STARTING BREVANE"), std::string::npos);
}

TEST_F(SettingsStartupTest, TakesTheFileValuesAndLogsTheFiltersAtLevel100) {
    // Mixes the forms a hand-edited file may hold: blanks around the host, No, oui and Y as
    // booleans, an old key beside its current one, and race filter numbers with gaps.
    Given("[Connection]\nHost= timing.local \nPort=9000\nReconnectSeconds=5\n"
          "[Settings]\nLogLevel=100\nBDisplayAlwaysEndOfList=No\nBListAlwaysAtEnd="
          "1\nBDisplaySexColorBackground=0\n"
          "[2Mon]\nReducedHandleHeight=44\nBUseLastReducedPosition=oui\nBTopMostWhenReduced=Y\n"
          "[Web]\nEnabled=1\nPort=8080\nAddress=192.168.1.20\nEventName=10 km de Rennes\n"
          "[Filters]\nBDiscardUnfilteredRaces=1\nAllRacesFilterString=1,2\n"
          "RaceFilterString_4=Race 4|3\nRaceFilterString_7=Race 7|1\nRaceFilterString_8=<none>\n");
    Start();

    const SettingsValues values = m_settings.Values();
    EXPECT_EQ(values.host, "timing.local");
    EXPECT_EQ(values.port, 9000);
    EXPECT_EQ(values.reconnectSeconds, 5);
    EXPECT_EQ(values.logLevel, 100);
    // The current key says No and the old BListAlwaysAtEnd says 1: the current key wins, and the
    // old one is dropped from the file, as checked further down.
    EXPECT_FALSE(values.displayAlwaysEndOfList);
    EXPECT_FALSE(values.displaySexColorBackground);
    EXPECT_EQ(values.reducedHandleHeight, 44);
    EXPECT_TRUE(values.useLastReducedPosition);
    EXPECT_TRUE(values.topMostWhenReduced);
    // An empty optional is not equal to true, so this also fails if the callback was never called.
    EXPECT_EQ(m_discard, true);
    EXPECT_TRUE(values.webEnabled);
    EXPECT_EQ(values.webPort, 8080);
    EXPECT_EQ(values.webAddress, "192.168.1.20");
    EXPECT_EQ(values.webEventName, "10 km de Rennes");
    EXPECT_EQ(m_allRaces, std::vector<std::string>{"1,2"});
    EXPECT_EQ(m_raceFilters, (std::vector<std::string>{"Race 4|3", "Race 7|1"}));

    const std::string file = FileText();
    EXPECT_EQ(file.find("BListAlwaysAtEnd"), std::string::npos);
    // Booleans are written back in one form: oui in the file becomes 1.
    EXPECT_NE(file.find("BUseLastReducedPosition=1\n"), std::string::npos);
    // Numbers without a filter get no key of their own. The search is for a piece of text, so it
    // would also find numbers 10 to 19.
    EXPECT_EQ(file.find("RaceFilterString_1"), std::string::npos);

    const std::string log = LogText();
    for (const char* line :
         {"Filters: BDiscardUnfilteredRaces: YES\n", "Filters: AllRacesFilterString: 1,2\n",
          "Filters: Adding filter: Race 4|3\n", "Filters: Adding filter: Race 7|1\n"}) {
        SCOPED_TRACE(line);
        EXPECT_NE(log.find(line), std::string::npos);
    }
    // The marker is skipped before the logging too, not only before the callback.
    EXPECT_EQ(log.find("<none>"), std::string::npos);
}

TEST_F(SettingsStartupTest, MovesAnOldDisplayFilterToItsCurrentKey) {
    struct MoveCase {
        const char* name;
        std::string settingsLine;
        std::string allRacesAfter;
        std::string oldKeyAfter;
    };
    // "gone" is the fallback given to ReadIniString below, so it stands for a deleted key. In the
    // second case the old key is still in the file with nothing after the equals sign: only a key
    // that holds text is moved and removed.
    const MoveCase cases[] = {
        {"a filter text replaces the current one", "DisplayFilterString=3,4\n", "3,4", "gone"},
        {"an empty old key changes nothing", "DisplayFilterString=\n", "9", ""},
        {"no old key changes nothing", "", "9", "gone"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Given("[Settings]\n" + c.settingsLine + "[Filters]\nAllRacesFilterString=9\n");
        // The move belongs to the reading step, so no callbacks are needed here.
        m_settings.ReadStartupSettings();
        EXPECT_EQ(ReadIniString("Filters", "AllRacesFilterString", "?"), c.allRacesAfter);
        EXPECT_EQ(ReadIniString("Settings", "DisplayFilterString", "gone"), c.oldKeyAfter);
    }
}

TEST_F(SettingsStartupTest, TimeoutOfZeroOrLessBecomesTwoAndIsWrittenBack) {
    struct TimeoutCase {
        const char* stored;
        int expected;
    };
    // Anything at or below zero is replaced: -5 and 0 both become 2, while 7 is kept.
    const TimeoutCase cases[] = {{"-5", 2}, {"0", 2}, {"7", 7}, {"", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // Without this the 7 of the third case would still be in memory when the fourth is read.
        Restart();
        Given(std::string("[Connection]\nTimeoutConnectSeconds=") + c.stored + "\n");
        EXPECT_EQ(m_settings.ReadTimeoutConnectSeconds(), c.expected);
        EXPECT_EQ(m_settings.Values().timeoutConnectSeconds, c.expected);
        // Comparing the whole file shows that this read writes its own key and none of the
        // start-up keys.
        EXPECT_EQ(FileText(), "[Connection]\nTimeoutConnectSeconds=" + std::to_string(c.expected) + "\n");
    }
}

TEST_F(SettingsStartupTest, LiveReReadTakesEditsAndKeepsValuesOfMissingKeys) {
    // Fills the file and the values first, so that the edits below are the only difference between
    // the two.
    m_settings.ReadStartupSettings();
    WriteIniString("Settings", "LogLevel", "100");
    DeleteIniKey("Settings", "BDisplayAlwaysEndOfList");
    // Taken after the edits: the re-read must leave the file exactly as the user saved it.
    const std::string before = FileText();
    m_settings.RereadLiveSettings();
    EXPECT_EQ(m_settings.Values().logLevel, 100);
    // The key is no longer in the file, so the value read at start-up stays in force.
    EXPECT_TRUE(m_settings.Values().displayAlwaysEndOfList);
    // Unlike the start-up, the live re-read does not put the missing key back.
    EXPECT_EQ(FileText(), before);
}

TEST_F(SettingsStartupTest, ConnectionAndWebSettingsAreKeptAndWrittenInOrder) {
    m_settings.SaveConnectionSettings("10.0.0.5", 8100, 20);
    m_settings.SaveWebSettings(true, 8200, "127.0.0.1");
    EXPECT_EQ(m_settings.Values().host, "10.0.0.5");
    EXPECT_EQ(m_settings.Values().webPort, 8200);
    // Each save writes its whole section, in the order a start-up uses: Port comes before Host
    // although the host is the first argument, and the five web keys that SaveWebSettings does not
    // take are written with their current values.
    EXPECT_EQ(FileText(), "[Connection]\nPort=8100\nHost=10.0.0.5\nReconnectSeconds=20\n"
                          "\n[Web]\nEnabled=1\nPort=8200\nAddress=127.0.0.1\nRemoteControl=0\nRemoteToken=\n"
                          "ShareHost=\nEventName=\nNames=\n");
}

TEST_F(SettingsStartupTest, TheRemotesKeyIsMadeWhenItIsFirstTurnedOnAndKeptUntilRenewed) {
    Start();
    m_settings.SaveRemoteControl(false);
    EXPECT_EQ(m_settings.Values().webRemoteToken, "") << "off, no key is made";
    m_settings.SaveRemoteControl(true);
    const std::string key = m_settings.Values().webRemoteToken;
    EXPECT_EQ(key.size(), 32u);
    EXPECT_EQ(ReadIniString("Web", "RemoteToken", ""), key);
    // Turning it off and on again must not make a new key, or remotes already set up with the old
    // one would stop matching.
    m_settings.SaveRemoteControl(false);
    m_settings.SaveRemoteControl(true);
    // Clears the key from memory, so the one found after Start can only have been read from the
    // file.
    Restart();
    Start();
    EXPECT_TRUE(m_settings.Values().webRemoteControl);
    EXPECT_EQ(m_settings.Values().webRemoteToken, key) << "the same key after a restart";

    m_settings.RenewRemoteToken();
    EXPECT_NE(m_settings.Values().webRemoteToken, key);
    EXPECT_EQ(ReadIniString("Web", "RemoteToken", ""), m_settings.Values().webRemoteToken);

    // Turned on by hand with a key too short to be safe: a proper one is made.
    Restart();
    // Given also removes the key stored above. The four characters here are replaced during the
    // start-up itself, without a call to SaveRemoteControl.
    Given("[Web]\nRemoteControl=1\nRemoteToken=1234\n");
    Start();
    EXPECT_EQ(m_settings.Values().webRemoteToken.size(), 32u);
    EXPECT_EQ(ReadIniString("Web", "RemoteToken", ""), m_settings.Values().webRemoteToken);
}

TEST_F(SettingsStartupTest, LanguageFollowsTheSettingThenTheMessagesLocale) {
    // The expected result wherever the locale names no language: C, C.UTF-8 or no variable at all.
    const Language build = BuildLanguage();
    using Env = std::optional<std::string>;
    struct LanguageCase {
        const char* name;
        Env setting; // the Language line's value; nothing: no such line
        Env lang;
        Env lcMessages;
        Env lcAll;
        Language expected;
    };
    // The Language line decides first, in any letter case. With auto, an unknown value or no line,
    // the locale is taken from LC_ALL, then LC_MESSAGES, then LANG. A French locale of any country
    // gives French, and another real language such as German gives English, not the build's
    // language.
    const LanguageCase cases[] = {
        {"no key, French locale", {}, "fr_FR.UTF-8", {}, {}, Language::French},
        {"no key, British locale", {}, "en_GB.UTF-8", {}, {}, Language::English},
        {"no key, C locale", {}, "C", {}, {}, build},
        {"no key, no locale", {}, {}, {}, {}, build},
        {"auto, French locale", "auto", "fr_FR.UTF-8", {}, {}, Language::French},
        {"auto, British locale", "auto", "en_GB.UTF-8", {}, {}, Language::English},
        {"auto, C locale", "auto", "C", {}, {}, build},
        {"auto, C.UTF-8 locale", "auto", "C.UTF-8", {}, {}, build},
        {"auto, Canadian French", "Auto", "fr_CA", {}, {}, Language::French},
        {"auto, German locale", "auto", "de_DE.UTF-8", {}, {}, Language::English},
        {"fr, French locale", "fr", "fr_FR.UTF-8", {}, {}, Language::French},
        {"fr, British locale", "fr", "en_GB.UTF-8", {}, {}, Language::French},
        {"fr, C locale", "FR", "C", {}, {}, Language::French},
        {"en, French locale", "en", "fr_FR.UTF-8", {}, {}, Language::English},
        {"en, British locale", "en", "en_GB.UTF-8", {}, {}, Language::English},
        {"en, C locale", "en", "C", {}, {}, Language::English},
        {"unknown value is auto", "deutsch", "fr_FR.UTF-8", {}, {}, Language::French},
        {"empty value is auto", "", "en_GB.UTF-8", {}, {}, Language::English},
        {"LC_MESSAGES before LANG", "auto", "en_GB.UTF-8", "fr_BE.UTF-8", {}, Language::French},
        {"LC_ALL before both", "auto", "fr_FR.UTF-8", "fr_FR.UTF-8", "en_US.UTF-8", Language::English},
        {"an empty LC_ALL counts as unset", "auto", "fr_FR.UTF-8", {}, "", Language::French},
    };
    for (const LanguageCase& c : cases) {
        SCOPED_TRACE(c.name);
        // All three are set up in each case, also with nothing, because a variable left over from
        // the shell running the tests could outrank the one under test.
        EnvironmentScope lang("LANG", c.lang);
        EnvironmentScope lcMessages("LC_MESSAGES", c.lcMessages);
        EnvironmentScope lcAll("LC_ALL", c.lcAll);
        // A case without a setting gets an empty file, which differs from a Language line with no
        // value.
        Given(c.setting ? "[Settings]\nLanguage=" + *c.setting + "\n" : std::string());
        EXPECT_EQ(ChosenLanguage(m_sandbox.IniPath()), c.expected);
    }
}

TEST_F(SettingsStartupTest, LanguageIsWrittenBackAndAnUnknownValueIsLoggedAsAuto) {
    // The stored text and what the file holds after the read: known values go to lower case,
    // unknown ones become auto.
    const std::pair<const char*, const char*> cases[] = {{"fr", "fr"}, {"EN", "en"}, {"deutsch", "auto"}};
    for (const auto& [stored, written] : cases) {
        SCOPED_TRACE(stored);
        Given(std::string("[Settings]\nLanguage=") + stored + "\n");
        m_settings.ReadStartupSettings();
        EXPECT_EQ(ReadIniString("Settings", "Language", "?"), written);
    }
    // Checked once after the loop, as the log keeps the lines of the earlier cases. The message
    // quotes the value as it was stored.
    EXPECT_NE(LogText().find("Settings: Language=deutsch is none of auto, fr and en; auto is used"),
              std::string::npos)
        << LogText();
}

} // namespace
