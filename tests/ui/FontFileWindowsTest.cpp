// The font file of a face as the Windows registry lists it.
#include "ui/FontFile.h"

#include <gtest/gtest.h>

#include <QSettings>

#include "support/TempFolder.h"

namespace {

constexpr const char* kUserFonts =
    "HKEY_CURRENT_USER\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";

// Fonts installed for the user alone, as Windows lists them: the face and its type as the name,
// the file's full path as the value. The entries are the test's own and go with it.
class FontFileWindowsTest : public ::testing::Test {
protected:
    // Covers a family with a bold file, one with a regular file only, a collection that lists two
    // families joined by "&", and an entry whose file does not exist.
    void SetUp() override {
        Install("Brevane Test Sans (TrueType)", "sans.ttf");
        Install("Brevane Test Sans Bold (TrueType)", "sans-bold.ttf");
        Install("Brevane Test Serif Regular (TrueType)", "serif.ttf");
        Install("Brevane Test Math & Brevane Test Symbols (TrueType)", "math.ttc");
        Install("Brevane Test Gone (TrueType)", "never-written.ttf", false);
    }
    void TearDown() override {
        QSettings fonts(QString::fromLatin1(kUserFonts), QSettings::NativeFormat);
        // The registry outlives the test and its folder, so each name that Install noted is
        // removed.
        for (const std::string& name : m_names) {
            fonts.remove(QString::fromStdString(name));
        }
    }
    // With written false the entry is made without its file.
    void Install(const std::string& name, const std::string& file, bool written = true) {
        if (written) {
            WriteFileText(m_folder.File(file), "not read, only found");
        }
        QSettings fonts(QString::fromLatin1(kUserFonts), QSettings::NativeFormat);
        fonts.setValue(QString::fromStdString(name), QString::fromStdString(m_folder.File(file)));
        m_names.push_back(name);
    }
    std::string File(const std::string& name) const { return m_folder.File(name); }

    TempFolder m_folder;
    std::vector<std::string> m_names;
};

TEST_F(FontFileWindowsTest, NamesTheListedFileOfTheFaceAndEmboldensOnlyWithoutABoldFile) {
    // Names match whatever their case. At 700 the Sans has its bold file and needs no emboldening,
    // while the Serif falls back to serif.ttf with embolden set. A listed file that is gone gives
    // an empty path, just like an unknown family.
    const struct {
        const char* family;
        int weight;
        std::string file;
        bool embolden;
    } cases[] = {
        {"Brevane Test Sans", 400, File("sans.ttf"), false},
        {"brevane test sans", 700, File("sans-bold.ttf"), false},
        {"Brevane Test Serif", 400, File("serif.ttf"), false},
        {"Brevane Test Serif", 700, File("serif.ttf"), true},
        {"Brevane Test Symbols", 400, File("math.ttc"), false},
        {"Brevane Test Gone", 400, "", false},
        {"No Such Family", 400, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.family) + " " + std::to_string(c.weight));
        const CFontFile found = FindFontFile(QString::fromLatin1(c.family), c.weight);
        EXPECT_EQ(found.path, c.file);
        EXPECT_EQ(found.embolden, c.embolden);
    }
}

} // namespace
