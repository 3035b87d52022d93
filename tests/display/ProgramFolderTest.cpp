// The files the build puts beside the program: the sample lines and the nation flags.
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "display/LinePainter.h"
#include "feed/FeedNames.h"
#include "image/FlagImages.h"
#include "intake/ResultParser.h"
#include "intake/TagList.h"
#include "results/ResultStatus.h"
#include "support/TempFolder.h"

namespace {

const std::string kProgramFolder = BREVANE_BIN_DIR;

// Lines come without their line end, and a blank line in the file would be kept as an empty entry.
std::vector<std::string> SampleLines() {
    std::vector<std::string> lines;
    std::istringstream in(ReadFileText(kProgramFolder + "/Brevane-Samples.txt"));
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST(ProgramFolderTest, EverySampleLineIsAResultAndOneIsTheTestCompetitor) {
    const std::vector<std::string> lines = SampleLines();
    ASSERT_FALSE(lines.empty());
    std::set<std::string> kinds;
    bool testCompetitor = false;
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        TagList tags;
        std::string kind;
        const int status = ParseResultLine(nullptr, line, &tags, kind);
        // Podium lines pass by their kind, whatever status the parser returns for them.
        EXPECT_TRUE(IsDisplayableStatus(status) || kind.starts_with("POD")) << status;
        kinds.insert(line.substr(0, 4));
        testCompetitor = testCompetitor || IsTestResult(&tags);
    }
    EXPECT_TRUE(testCompetitor);
    // The first four characters tell the forms of line apart. The sets must be equal, so a new
    // form among the samples has to be added here too.
    EXPECT_EQ(kinds, (std::set<std::string>{"kq04", "kq05", "kq06", "RES:", "POD:"}));
}

TEST(ProgramFolderTest, EveryNationOfTheSamplesAndTheDemoHasAFlag) {
    std::set<std::string> nations;
    for (const std::string& line : SampleLines()) {
        TagList tags;
        std::string kind;
        ParseResultLine(nullptr, line, &tags, kind);
        // Samples without a nation add nothing, as there is no flag to look for.
        if (const std::string nation(FindTagView(tags, "NATION")); !nation.empty()) {
            nations.insert(nation);
        }
    }
    for (const FeedNation& nation : FeedNations()) {
        // The set drops repeated codes, so a nation found in both sources is looked up once.
        nations.insert(nation.code);
    }
    CFlagImages flags(kProgramFolder + "/flags");
    for (const std::string& nation : nations) {
        EXPECT_NE(flags.Find(nation), nullptr) << "no flag for " << nation;
    }
}

} // namespace
