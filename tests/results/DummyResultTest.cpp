// The dummy-result button: samples in turn from the file, and the file's problems.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "support/DisplayStateFixture.h"
#include "support/LanguageScope.h"
#include "support/ResultRecords.h"

namespace {

// Clicks the dummy-result button against a sample file in the sandbox and looks at the rows and at
// the calls the window receives. Each test writes the file first, because samples are taken from
// it one per click and it is read again when all are used. Most tests go through m_state, and the
// last two use CSampleLines directly for the cutting of long lines and for the path.
class DummyResultTest : public DisplayStateFixture {
protected:
    // Must come before the first click, so that the samples are looked for in the sandbox.
    DummyResultTest() { m_state.SetSampleFolder(m_sandbox.Folder().Path()); }
    std::string SamplePath() const { return m_sandbox.Folder().File("Brevane-Samples.txt"); }
};

TEST_F(DummyResultTest, EachClickAddsTheNextSampleThenTheFileIsReadAgain) {
    // One line ends in CR LF and the other in LF, and both have to split cleanly.
    WriteFileText(SamplePath(), ResultLine(1, "00:10:00") + "\r\n" + ResultLine(2, "00:10:00") + "\n");
    m_state.AddDummyResult();
    m_state.AddDummyResult();
    m_state.AddDummyResult(); // the file again, and no duplicate check
    ASSERT_EQ(m_state.Results().Count(), 3);
    EXPECT_EQ(NumberOf(m_state.Results().Item(0)), "1");
    EXPECT_EQ(NumberOf(m_state.Results().Item(1)), "2");
    EXPECT_EQ(NumberOf(m_state.Results().Item(2)), "1");
    EXPECT_EQ(FindTag(m_state.Results().Item(1), "SEX", ""), "F") << "the line break is not part of a sample";
}

TEST_F(DummyResultTest, ClearSampleClearsTheScreenAndAddsNoRow) {
    WriteFileText(SamplePath(), ResultLine(1, "00:10:00") + "\nCLR\n" + ResultLine(2, "00:10:00") + "\n");
    m_state.AddDummyResult();
    // Drops the calls of the first click, so that the image release below can only come from the
    // CLR sample.
    m_host.Forget();
    m_state.AddDummyResult();
    EXPECT_EQ(m_state.Results().Count(), 0);
    EXPECT_TRUE(m_host.Saw("ReleaseSponsorImage"));
    // CLR used up a click of its own, so this one takes the line after it.
    m_state.AddDummyResult();
    ASSERT_EQ(m_state.Results().Count(), 1);
    EXPECT_EQ(NumberOf(m_state.Results().Item(0)), "2");
}

TEST_F(DummyResultTest, SampleBringsTheResultsBack) {
    WriteFileText(SamplePath(), ResultLine(1, "00:10:00", 0) + "\n");
    // Leaves the results screen, so that the click has something to switch back.
    m_state.SetInfoMode(INFO_PODIUM);
    m_host.Forget();
    m_state.AddDummyResult();
    EXPECT_EQ(m_state.InfoMode(), INFO_RESULTS);
    EXPECT_TRUE(m_host.Saw("SelectInformationChoice(1)"));
    EXPECT_EQ(m_state.Results().Count(), 1) << "the status of a sample is not looked at";
}

TEST_F(DummyResultTest, FileProblemsAreReportedAndAddNothing) {
    struct Case {
        const char* name;
        Language language;
        bool folderInstead;
        std::string message;
    };
    const Case cases[] = {
        {"missing, French", Language::French, false, "File not found: "},
        {"missing, English", Language::English, false, "File not found: "},
        {"unreadable, French", Language::French, true, "Erreur de chargement du fichier : "},
        {"unreadable, English", Language::English, true, "Error loading file: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LanguageScope language(c.language);
        // Removes the folder left by an earlier case as well as a file, and does not mind when
        // there is neither.
        std::filesystem::remove_all(SamplePath());
        if (c.folderInstead) {
            // A folder in the file's place exists but cannot be read as a file, which leads to the
            // other message.
            std::filesystem::create_directory(SamplePath());
        }
        m_host.Forget();
        m_state.AddDummyResult();
        // Compares the whole list of calls, so a second warning or a repaint would fail too.
        EXPECT_EQ(m_host.calls, std::vector<std::string>{"ShowWarning(" + c.message + SamplePath() + ")"});
        EXPECT_EQ(m_state.Results().Count(), 0);
    }
}

TEST_F(DummyResultTest, EmptyFileAddsNothingSilently) {
    WriteFileText(SamplePath(), "");
    m_state.AddDummyResult();
    // An empty file gives no warning, unlike a missing one.
    EXPECT_TRUE(m_host.calls.empty());
    EXPECT_EQ(m_state.Results().Count(), 0);
}

TEST_F(DummyResultTest, LongLinesAreCutInto1023CharacterSamples) {
    WriteFileText(SamplePath(), std::string(1500, 'x') + "\n");
    CSampleLines samples(m_sandbox.Folder().Path());
    const auto warn = [](std::string_view) {};
    // The 1500 characters give one sample of 1023 and one of 477, so the rest of a long line is
    // kept as the next sample.
    EXPECT_EQ(samples.Take(warn)->size(), 1023u);
    EXPECT_EQ(samples.Take(warn)->size(), 477u);
    EXPECT_EQ(samples.Take(warn)->size(), 1023u) << "all used: the file is read again";
}

TEST(DummyResultFolderTest, SamplesLieBesideTheProgram) {
    // The folder comes without a closing slash, and the path gets one.
    EXPECT_EQ(CSampleLines("/opt/brevane").Path(), "/opt/brevane/Brevane-Samples.txt");
}

} // namespace
