// Texts that follow the line height: one layout stays readable, its positions apart, at any number
// of lines and in any window.
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "display/DisplayPainter.h"
#include "display/PositionFont.h"
#include "image/FlagImages.h"
#include "results/DisplayState.h"
#include "results/SilentDisplayHost.h"
#include "support/GeometryPrinting.h"
#include "support/RecordingCanvas.h"
#include "support/StateParts.h"
#include "support/TempFolder.h"

namespace {

struct Screen {
    const char* name;
    Rect client;
    int handleHeight;
};

// The reduced window is the size its template gives at 96 dpi, under its drag strip.
constexpr Screen kScreens[] = {
    {"reduced", {0, 0, 641, 471}, 30},
    {"1080p", {0, 0, 1920, 1080}, 0},
    {"4K", {0, 0, 3840, 2160}, 0},
};
constexpr int kLineCounts[] = {1, 5, 10, 20};

// Twelve results with long names, a long team and four-digit bibs, as the timing software sends
// them.
void FeedResults(CDisplayState& state) {
    std::ifstream in(std::string(BREVANE_TEST_DATA) + "/legacy/results.txt", std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        state.OnResultLine(line);
    }
}

// What the results screen shows of the default layout on that screen with that many lines.
std::vector<RecordedText> PaintedTexts(C2ndMonConfig config, const Screen& screen, int lines) {
    config.m_lines = lines;
    const CScreenFrame frame = MakeScreenFrame(screen.client, screen.handleHeight, config, nullptr);
    CSilentDisplayHost host;
    StateParts parts;
    CDisplayState state(host, parts);
    state.SetLines(lines);
    FeedResults(state);
    TempFolder noFlags;
    CFlagImages flags(noFlags.Path());
    CRecordingCanvas canvas;
    PaintDisplay(canvas, frame, state, {config, flags, true});
    return canvas.Texts();
}

// The first pair of texts whose ink meets, as "a / b"; empty when there is none.
std::string FirstOverlap(const std::vector<RecordedText>& texts) {
    for (size_t i = 0; i < texts.size(); ++i) {
        for (size_t j = i + 1; j < texts.size(); ++j) {
            if (Overlap(InkBox(texts[i]), InkBox(texts[j]))) {
                return "'" + texts[i].text + "' / '" + texts[j].text + "'";
            }
        }
    }
    return {};
}

TEST(LineTextScaleTest, TheDefaultLayoutKeepsItsPositionsApartOnEveryScreen) {
    for (const Screen& screen : kScreens) {
        for (int lines : kLineCounts) {
            SCOPED_TRACE(std::string(screen.name) + ", " + std::to_string(lines) + " lines");
            const std::vector<RecordedText> texts = PaintedTexts(NewUserDisplayConfig(), screen, lines);
            // Seven positions of the default layout hold text on every row shown.
            const int rows = std::min(lines, 12);
            ASSERT_EQ(texts.size(), static_cast<size_t>(rows * kLinePositionCount));
            int inked = 0;
            for (const RecordedText& text : texts) {
                inked += InkBox(text).Width() > 0 ? 1 : 0;
            }
            EXPECT_EQ(inked, rows * 7);
            EXPECT_EQ(FirstOverlap(texts), "");
        }
    }
}

// The layouts of the program folder, each at its own number of lines: labelled numbers that never
// meet, and every text clear of its band's right edge by the layout's margin.
TEST(LineTextScaleTest, TheShippedLayoutsKeepTheirTextsApartAndOffTheEdge) {
    for (const char* name : {"one-race-large", "several-races", "podium-wall"}) {
        C2ndMonConfig config = NewUserDisplayConfig();
        config.LoadDisplayConfig(std::string(BREVANE_BIN_DIR) + "/layouts/" + name + ".mon");
        ASSERT_GT(config.m_textMargin, 0) << name;
        for (const Screen& screen : {kScreens[1], kScreens[2]}) {
            SCOPED_TRACE(std::string(name) + ", " + screen.name);
            const std::vector<RecordedText> texts = PaintedTexts(config, screen, config.m_lines);
            ASSERT_FALSE(texts.empty());
            EXPECT_EQ(FirstOverlap(texts), "");
            for (const RecordedText& text : texts) {
                const Rect ink = InkBox(text);
                if (ink.Width() > 0) {
                    EXPECT_LE(ink.right, screen.client.right - config.m_textMargin) << text.text;
                }
            }
        }
    }
}

TEST(LineTextScaleTest, TheFirstVersionsFixedSizesOverlapWhereTheScaledOnesDoNot) {
    // The fault the option mends: at 10 lines the team runs into the name and the bib into the time.
    EXPECT_NE(FirstOverlap(PaintedTexts(C2ndMonConfig(), kScreens[1], 10)), "");
    EXPECT_NE(FirstOverlap(PaintedTexts(C2ndMonConfig(), kScreens[0], 5)), "");
}

TEST(LineTextScaleTest, TheDesignRowDrawsTheSizesAsTheFirstVersionAt96Dpi) {
    CRecordingCanvas canvas(96);
    const Rect designRow{0, 0, kDesignRow.width, kDesignRow.height};
    EXPECT_DOUBLE_EQ(RowTextScale(designRow), 1.0);
    for (const CPositionStyle& position : C2ndMonConfig::DefaultPositions()) {
        SCOPED_TRACE(position.m_height);
        EXPECT_EQ(ScaledPositionFont(position.m_height, "Arial Narrow", 1.0),
                  CreatePositionFont(canvas, position.m_height, "Arial Narrow"));
    }
}

TEST(LineTextScaleTest, TheScaleFollowsTheHeightUnlessTheRowIsTooNarrow) {
    const struct {
        const char* name;
        Rect row;
        double scale;
    } cases[] = {
        {"10 lines at 1080p", {0, 0, 1920, 108}, 0.5},
        {"4K rows are at most 255 high", {0, 0, 3840, 255}, 255.0 / 216},
        {"one line of a narrow window", {0, 0, 960, 255}, 0.5},
        {"a row of no height", {0, 0, 1920, 0}, 0.0},
        {"a row of negative width", {10, 0, 0, 100}, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(RowTextScale(c.row), c.scale);
    }
    // 70 points at the design's 96 dpi are 93 pixels; half of that rounds to 47.
    EXPECT_EQ(ScaledPositionFont(70, "Arial", 0.5).pixelHeight, 47);
    EXPECT_EQ(ScaledPositionFont(70, "Arial", 0.5).weight, kFontWeightBold);
}

} // namespace
