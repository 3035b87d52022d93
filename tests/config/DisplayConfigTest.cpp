// Display configurations: the defaults, colours and template marks, and .mon files read and written.
#include "config/DisplayConfig.h"

#include <cstdio>
#include <filesystem>
#include <sstream>

#include <gtest/gtest.h>

#include "support/LogMessages.h"
#include "support/SettingsSandbox.h"
#include "support/TempFolder.h"

namespace {

// Checks display configurations from their defaults through text conversion to whole files.
// Colours and templates are tested first as plain text, since the file tests rely on them: a
// template is stored between mark bytes so that its outer blanks survive. The file tests then save
// and load through one temporary .mon file, mostly loading into a configuration unlike the
// expected one, so that a field the loader wrongly skips or overwrites shows up. The last test
// also reads the log, where each corrected value must leave one message.
size_t LeadingBlanks(const std::string& text) {
    return text.find_first_not_of(' ');
}

TEST(DisplayConfigDefaultsTest, TemplatesKeepTheirBlanks) {
    const C2ndMonConfig config;
    // Leading blanks are part of a template's layout, so their exact number is checked; trimming a
    // default would move its text.
    EXPECT_EQ(LeadingBlanks(config.Position(LinePosition::TopLeft).m_format), 9u);
    EXPECT_EQ(LeadingBlanks(config.Position(LinePosition::BottomLeft).m_format), 20u);
    EXPECT_EQ(LeadingBlanks(config.Position(LinePosition::BottomCenter).m_format), 46u);
    EXPECT_EQ(config.Position(LinePosition::TopRight).m_format.back(), ' ');
    EXPECT_EQ(config.Position(LinePosition::TopRight).m_format.find("$$SCLT-CAT"), 0u);
    EXPECT_EQ(FormatRgb(config.Position(LinePosition::TopLeft).m_rgb), "255,215,0");
    EXPECT_EQ(LinePositionName(LinePosition::BottomRight), "BottomRight");
}

TEST(DisplayConfigDefaultsTest, ANewUsersTextsFollowTheLineHeightAndNothingElseDiffers) {
    C2ndMonConfig newUser = NewUserDisplayConfig();
    EXPECT_NE(newUser.m_bScaleTextToLine, 0);
    EXPECT_EQ(C2ndMonConfig().m_bScaleTextToLine, 0);
    // With the one intended difference set back, the comparison shows whether any other compared
    // field has moved from its default.
    newUser.m_bScaleTextToLine = 0;
    EXPECT_EQ(newUser, C2ndMonConfig());
}

TEST(DisplayConfigDefaultsTest, SponsorFilesListTheFirstPictureThenTheOthers) {
    C2ndMonConfig config;
    EXPECT_TRUE(config.SponsorFiles().empty());
    config.m_sponsorFile = "a.jpg";
    EXPECT_EQ(config.SponsorFiles(), std::vector<std::string>{"a.jpg"});
    // Empty names are skipped wherever they stand, here inside the list and below as the first
    // picture, so the result holds real names only.
    config.m_sponsorMoreFiles = {"b.jpg", "", "c.bmp"};
    EXPECT_EQ(config.SponsorFiles(), (std::vector<std::string>{"a.jpg", "b.jpg", "c.bmp"}));
    config.m_sponsorFile.clear();
    EXPECT_EQ(config.SponsorFiles(), (std::vector<std::string>{"b.jpg", "c.bmp"}));
}

TEST(ParseRgbTest, ReadsThreeNumbersOrKeepsTheFallback) {
    const ColorRef fallback = MakeRgb(1, 2, 3);
    // Each number keeps only its low byte: 300 is 256 + 44 and gives 44, -1 gives 255. Fewer than
    // three numbers give the fallback, a fourth is ignored, and a blank before a comma makes the
    // text unreadable.
    const struct {
        const char* text;
        ColorRef expected;
    } cases[] = {
        {"255,215,0", MakeRgb(255, 215, 0)},
        {"10,20", fallback},
        {"10,20,30,40", MakeRgb(10, 20, 30)},
        {"300,0,0", MakeRgb(44, 0, 0)},
        {"-1,0,0", MakeRgb(255, 0, 0)},
        {" 1, 2,+3x", MakeRgb(1, 2, 3)},
        {"1 ,2,3", fallback},
        // 10^20 - 1 leaves 255 in its low byte, as with any number too long for an int.
        {"99999999999999999999,0,0", MakeRgb(255, 0, 0)},
        {"", fallback},
        {"a,b,c", fallback},
        {"1,2,-", fallback},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseRgb(c.text, fallback), c.expected);
    }
}

TEST(FormatRgbTest, PrintsTheThreeLowBytes) {
    EXPECT_EQ(FormatRgb(MakeRgb(152, 251, 152)), "152,251,152");
    // The fourth byte is filled on purpose: it must not leak into the text.
    EXPECT_EQ(FormatRgb(0xFF000000u | MakeRgb(0, 0, 7)), "0,0,7");
}

TEST(TemplateMarksTest, ProtectBlanksAndDropOnlyOuterMarks) {
    // The byte \xA4 is the mark. Whole runs of it go at either end, so two before and three after
    // "x" leave "x", while a mark between other characters is text and stays.
    const struct {
        const char* name;
        std::string stored;
        std::string format;
    } cases[] = {
        {"marked with blanks", "\xA4  $$TEAM \xA4", "  $$TEAM "},
        {"unmarked", "$$NUMBER", "$$NUMBER"},
        {"empty template", "\xA4\xA4", ""},
        {"inner mark stays",
         "\xA4"
         "a\xA4"
         "b\xA4",
         "a\xA4"
         "b"},
        {"repeated outer marks", "\xA4\xA4x\xA4\xA4\xA4", "x"},
        {"only marks", "\xA4\xA4\xA4", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UnwrapTemplate(c.stored), c.format);
    }
    EXPECT_EQ(WrapTemplate(" x "), "\xA4 x \xA4");
    // Even an empty template gets both marks.
    EXPECT_EQ(WrapTemplate(""), "\xA4\xA4");
    // A template ending with the mark itself cannot survive the round trip.
    EXPECT_EQ(UnwrapTemplate(WrapTemplate("price \xA4")), "price ");
}

// A configuration in which every stored field differs from the defaults.
C2ndMonConfig Unusual() {
    C2ndMonConfig config;
    config.m_lines = 12;
    config.m_font = "Liberation Sans";
    config.m_sponsorHeight = 80;
    config.m_sponsorFile = "/data/sponsors/caf\xE9.jpg";
    config.m_bSponsorBottom = 1;
    config.m_displayMode = 3;
    for (int i = 0; i < kLinePositionCount; ++i) {
        // The index makes each position's text, height and colour distinct, so mixed-up positions
        // cannot compare equal: index 2 gets height 102 and colour 2,4,6. The heights also stay
        // below the loader's upper limit of 120.
        config.m_positions[i] = {"  $$BIB " + std::to_string(i) + " ", 100 + i, MakeRgb(i, 2 * i, 3 * i)};
    }
    config.m_bScaleTextToLine = 1;
    config.m_sponsorMoreFiles = {"/data/sponsors/b.jpg", "c d.bmp"};
    config.m_sponsorSeconds = 4;
    config.m_bStaleMark = 1;
    config.m_staleMinutes = 2;
    config.m_textMargin = 14;
    return config;
}

// What a file of the first version, which lacks the added keys, makes of a configuration.
C2ndMonConfig WithAddedKeysAsBefore(C2ndMonConfig config) {
    // Only the six fields set below go back to their defaults; the others keep what the caller
    // passed in. A load does the same when the file lacks these keys, whereas a missing older key
    // leaves its field untouched.
    const C2ndMonConfig before;
    config.m_bScaleTextToLine = before.m_bScaleTextToLine;
    config.m_sponsorMoreFiles = before.m_sponsorMoreFiles;
    config.m_sponsorSeconds = before.m_sponsorSeconds;
    config.m_bStaleMark = before.m_bStaleMark;
    config.m_staleMinutes = before.m_staleMinutes;
    config.m_textMargin = before.m_textMargin;
    return config;
}

class DisplayConfigFileTest : public ::testing::Test {
protected:
    std::string Path() const { return folder.File("layout.mon"); }
    // Bodies are written without the section header, which is added here; each of their lines
    // brings its own line feed.
    void WriteMon(const std::string& body) { WriteFileText(Path(), "[2Mon]\n" + body); }

    TempFolder folder;
};

TEST_F(DisplayConfigFileTest, SavedConfigurationsLoadBackIntoOtherValues) {
    C2ndMonConfig endsWithMark = Unusual();
    // Saving puts another mark after this one, and loading strips both as one run, so "price "
    // comes back.
    endsWithMark.Position(LinePosition::BottomRight).m_format = "price \xA4";
    const struct {
        const char* name;
        C2ndMonConfig saved;
        // Chosen to differ from the saved configuration, so that a field missing from the file or
        // ignored by the loader keeps a wrong value and fails the row.
        C2ndMonConfig loadedInto;
        C2ndMonConfig expected;
    } cases[] = {
        {"defaults, blanks at the ends included", C2ndMonConfig(), Unusual(), C2ndMonConfig()},
        {"every field changed", Unusual(), C2ndMonConfig(), Unusual()},
        {"a template ending with the mark loses it", endsWithMark, C2ndMonConfig(),
         [] {
             C2ndMonConfig c = Unusual();
             c.Position(LinePosition::BottomRight).m_format = "price ";
             return c;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.saved.SaveDisplayConfig(Path());
        C2ndMonConfig loaded = c.loadedInto;
        loaded.LoadDisplayConfig(Path());
        EXPECT_EQ(loaded, c.expected);
    }
}

TEST_F(DisplayConfigFileTest, SavesTheThirtyThreeKeysInTheirOrder) {
    // The file already holds a foreign section, which saving must keep while it adds its own.
    WriteFileText(Path(), "[Other]\nKeep=1\n");
    C2ndMonConfig().SaveDisplayConfig(Path());

    std::istringstream text(ReadFileText(Path()));
    std::vector<std::string> keys;
    std::string line;
    bool inSection = false;
    while (std::getline(text, line)) {
        if (!line.empty() && line[0] == '[') {
            // Only keys under [2Mon] are collected; the other section's Keep would otherwise upset
            // the order.
            inSection = line == "[2Mon]";
        } else if (inSection && !line.empty()) {
            keys.push_back(line.substr(0, line.find('=')));
        }
    }
    // Five global keys, 27 for the positions and DisplayMode make 33; the keys added later follow
    // them, so the older part of the file keeps its order.
    std::vector<std::string> expected = {"Global.Lines", "Global.Font", "Global.SponsorHeight",
                                         "Global.SponsorFile", "Global.BSponsorBottom"};
    // The column varies slowest and the row fastest: TopLeft.Format, CenterLeft.Format and
    // BottomLeft.Format come before TopLeft.Height.
    for (const char* column : {"Left", "Center", "Right"}) {
        for (const char* field : {".Format", ".Height", ".RGB"}) {
            for (const char* row : {"Top", "Center", "Bottom"}) {
                expected.push_back(std::string(row) + column + field);
            }
        }
    }
    expected.push_back("DisplayMode");
    for (const char* added :
         {"Global.BScaleTextToLine", "Global.SponsorMoreFiles", "Global.SponsorSeconds", "Global.BStaleMark",
          "Global.StaleMinutes", "Global.TextMargin", "Global.BSpectatorCode"}) {
        expected.push_back(added);
    }
    EXPECT_EQ(keys, expected);

    const std::string saved = ReadFileText(Path());
    EXPECT_NE(saved.find("Keep=1"), std::string::npos);
    // The nine leading blanks stand inside the marks, and the empty template below is stored as
    // two marks with nothing between them.
    EXPECT_NE(saved.find("TopLeft.Format=\xA4         $$LASTNAME $$IFIRSTNAME\xA4\n"), std::string::npos);
    EXPECT_NE(saved.find("TopCenter.Format=\xA4\xA4\n"), std::string::npos);
    EXPECT_NE(saved.find("CenterLeft.RGB=152,251,152\n"), std::string::npos);
    EXPECT_NE(saved.find("Global.Lines=5\n"), std::string::npos);
}

TEST_F(DisplayConfigFileTest, KeysTheFileLacksOrCannotReadLeaveTheirFields) {
    // A file without the added keys shows what it showed before they came.
    const auto changed = [](auto edit) {
        C2ndMonConfig config = WithAddedKeysAsBefore(Unusual());
        edit(config);
        return config;
    };
    const struct {
        const char* name;
        std::string body;
        C2ndMonConfig expected;
    } cases[] = {
        {"only the line count", "Global.Lines=8\n", changed([](C2ndMonConfig& c) { c.m_lines = 8; })},
        {"unmarked template", "TopLeft.Format=$$NUMBER\n",
         changed([](C2ndMonConfig& c) { c.Position(LinePosition::TopLeft).m_format = "$$NUMBER"; })},
        {"colour with two numbers", "TopLeft.RGB=10,20\n", changed([](C2ndMonConfig&) {})},
        {"colour with four numbers", "TopLeft.RGB=10,20,30,40\n",
         changed([](C2ndMonConfig& c) { c.Position(LinePosition::TopLeft).m_rgb = MakeRgb(10, 20, 30); })},
        {"colour out of range", "BottomRight.RGB=300,-1,0\n", changed([](C2ndMonConfig& c) {
             // The low-byte rule applies to files too: 300 becomes 44 and -1 becomes 255, with no
             // fallback.
             c.Position(LinePosition::BottomRight).m_rgb = MakeRgb(44, 255, 0);
         })},
        {"only an added key", "Global.BStaleMark=1\n", changed([](C2ndMonConfig& c) { c.m_bStaleMark = 1; })},
        {"further sponsor pictures, blanks and empty names dropped",
         "global.sponsormorefiles= b.jpg | |c d.bmp|\n", changed([](C2ndMonConfig& c) {
             // The key is found although written in lower case. Its value is cut at each bar and
             // trimmed: " b.jpg " loses its blanks, " " disappears, and "c d.bmp" keeps its inner
             // blank.
             c.m_sponsorMoreFiles = {"b.jpg", "c d.bmp"};
         })},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteMon(c.body);
        C2ndMonConfig loaded = Unusual();
        loaded.LoadDisplayConfig(Path());
        EXPECT_EQ(loaded, c.expected);
    }

    // Files that hold no display configuration, the settings file of a new user among them.
    for (const char* text :
         {"[Other]\nGlobal.Lines=9\n", "[2Mon]\nReducedHandleHeight=30\nBTopMostWhenReduced=0\n"}) {
        SCOPED_TRACE(text);
        WriteFileText(Path(), text);
        // Here even the added fields must stay. They are reset only when the file holds some
        // display key, and a [2Mon] section with nothing but other settings does not count as one.
        C2ndMonConfig withoutKeys = Unusual();
        withoutKeys.LoadDisplayConfig(Path());
        EXPECT_EQ(withoutKeys, Unusual());
    }

    // A file that does not exist changes nothing either, added fields included.
    C2ndMonConfig withoutFile = Unusual();
    withoutFile.LoadDisplayConfig(folder.File("missing.mon"));
    EXPECT_EQ(withoutFile, Unusual());
}

// A hand-edited file or an old .mon file must not stop start-up with a range message or ask for
// a font of 100000 points: each value comes into the dialog's range, and the log says which key.
TEST_F(DisplayConfigFileTest, ValuesOutsideTheDialogsRangesAreBroughtIntoThemAndLogged) {
    // The messages are read from this sandbox's log, so it has to exist before the first load.
    SettingsSandbox sandbox;
    const struct {
        const char* line;
        // Names the field a row checks; null means that the row checks the height of the position
        // below instead.
        std::int32_t C2ndMonConfig::*global;
        LinePosition position;
        std::int32_t expected;
        // The %s stands for the file's path, which is known only at run time because the folder is
        // temporary.
        const char* logged;
    } cases[] = {
        {"Global.Lines=51",
         &C2ndMonConfig::m_lines,
         {},
         50,
         "Global.Lines=51 in %s is outside 1 to 50, 50 is used"},
        {"Global.Lines=0",
         &C2ndMonConfig::m_lines,
         {},
         1,
         "Global.Lines=0 in %s is outside 1 to 50, 1 is used"},
        {"Global.Lines=-7",
         &C2ndMonConfig::m_lines,
         {},
         1,
         "Global.Lines=-7 in %s is outside 1 to 50, 1 is used"},
        {"Global.SponsorHeight=256",
         &C2ndMonConfig::m_sponsorHeight,
         {},
         255,
         "Global.SponsorHeight=256 in %s is outside 0 to 255, 255 is used"},
        {"Global.SponsorHeight=-1",
         &C2ndMonConfig::m_sponsorHeight,
         {},
         0,
         "Global.SponsorHeight=-1 in %s is outside 0 to 255, 0 is used"},
        {"TopRight.Height=100000", nullptr, LinePosition::TopRight, 120,
         "TopRight.Height=100000 in %s is outside 0 to 120, 120 is used"},
        {"CenterCenter.Height=-3", nullptr, LinePosition::CenterCenter, 0,
         "CenterCenter.Height=-3 in %s is outside 0 to 120, 0 is used"},
        {"Global.SponsorSeconds=0",
         &C2ndMonConfig::m_sponsorSeconds,
         {},
         1,
         "Global.SponsorSeconds=0 in %s is outside 1 to 3600, 1 is used"},
        {"Global.StaleMinutes=500",
         &C2ndMonConfig::m_staleMinutes,
         {},
         120,
         "Global.StaleMinutes=500 in %s is outside 1 to 120, 120 is used"},
        {"Global.TextMargin=-5",
         &C2ndMonConfig::m_textMargin,
         {},
         0,
         "Global.TextMargin=-5 in %s is outside 0 to 200, 0 is used"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // The old log goes before each row, so that the single message expected below can only
        // come from this row's load.
        std::filesystem::remove(sandbox.LogPath());
        // The font comes after the bad value on purpose: it shows that the loader goes on reading
        // once it has corrected a number.
        WriteMon(std::string(c.line) + "\nGlobal.Font=Kept\n");
        C2ndMonConfig loaded;
        loaded.LoadDisplayConfig(Path());
        // The member pointer picks the global field at run time; without one, the height of the
        // row's position is compared.
        EXPECT_EQ(c.global ? loaded.*c.global : loaded.Position(c.position).m_height, c.expected);
        EXPECT_EQ(loaded.m_font, "Kept") << "the rest of the file is applied";
        char message[200];
        std::snprintf(message, sizeof message, c.logged, Path().c_str());
        // The whole list is compared, so a second message, or the same one twice, fails as surely
        // as none.
        EXPECT_EQ(LogMessages(sandbox.LogPath()),
                  std::vector<std::string>{std::string("Display configuration: ") + message});
    }

    // Values inside the ranges, at their ends, load as they are and log nothing.
    std::filesystem::remove(sandbox.LogPath());
    // Both ends of a range belong to it: 50 and 255 are upper ends and 0 a lower one, so none may
    // be changed or reported.
    WriteMon("Global.Lines=50\nGlobal.SponsorHeight=255\nTopLeft.Height=0\n");
    C2ndMonConfig loaded;
    loaded.LoadDisplayConfig(Path());
    EXPECT_EQ(loaded.m_lines, 50);
    EXPECT_EQ(loaded.m_sponsorHeight, 255);
    EXPECT_EQ(loaded.Position(LinePosition::TopLeft).m_height, 0);
    // The log was removed above, so its absence proves that this load wrote nothing.
    EXPECT_FALSE(std::filesystem::exists(sandbox.LogPath()));
}

} // namespace
