// The results screen painted from the display state, on a recording canvas.
#include "display/DisplayPainter.h"

#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "display/ScreenColours.h"
#include "image/FlagImages.h"
#include "results/DisplayState.h"
#include "support/GeometryPrinting.h"
#include "support/RecordingCanvas.h"
#include "support/RecordingDisplayHost.h"
#include "support/SettingsSandbox.h"
#include "support/StateParts.h"

namespace {

// Paints the results screen from a display state onto a canvas that records fills and texts, then
// checks those records. SetUp sets the line count and feeds eight results that differ only in
// their bib, so a bib tells which row was drawn. The frame and the style are built from the same
// config, and the members are declared in the order in which they need one another.
class DisplayPainterTest : public ::testing::Test {
protected:
    void SetUp() override {
        state.SetLines(config.m_lines);
        for (int bib = 1; bib <= 8; ++bib) {
            state.OnResultLine("RES:1 a\\b\\1\\10\\FRA\\10KM\\1\\1\\1\\" + std::to_string(bib) +
                               "\\NAME\\First\\M\\SEM\\Senior\\Club\\00:40:12\\20\\2");
        }
    }

    SettingsSandbox sandbox;
    RecordingDisplayHost host;
    StateParts parts;
    CDisplayState state{host, parts};
    C2ndMonConfig config;
    CFlagImages flags{sandbox.Folder().Path()};
    CLineStyle style{config, flags, true};
    CScreenFrame frame = MakeScreenFrame({0, 0, 1000, 530}, 30, config, nullptr);
    CRecordingCanvas canvas;
};

TEST_F(DisplayPainterTest, ResultsScreenShowsTheNewestWholeRowsOverTheBackground) {
    PaintDisplay(canvas, frame, state, style);
    std::vector<RecordedFill> bands;
    for (const RecordedFill& fill : canvas.Fills()) {
        // Leaves out the background fills, so that one band per visible row remains.
        if (fill.colour != kBackgroundColour) {
            bands.push_back(fill);
        }
    }
    ASSERT_EQ(bands.size(), 5u);
    EXPECT_EQ(bands[0].rect, (Rect{5, 33, 993, 127}));
    // Eight results on five rows: the first visible item is item 3, an odd row.
    EXPECT_EQ(state.Results().TopIndex(), 3);
    EXPECT_EQ(bands[0].colour, MakeRgb(0, 0, 48));
    // Items count from 0 and bibs from 1, so item 3 shows bib 4. The index 7 depends on the order
    // in which the painters draw their texts.
    EXPECT_EQ(canvas.Texts()[7].text, "4");
    EXPECT_EQ(VisibleItems(state, frame).size(), 5u);
}

TEST_F(DisplayPainterTest, AHiddenListShowsOnlyTheBackground) {
    PaintDisplay(canvas, frame, state, style, {.visible = false});
    EXPECT_TRUE(canvas.Texts().empty());
    int area = 0;
    for (const RecordedFill& fill : canvas.Fills()) {
        EXPECT_EQ(fill.colour, kBackgroundColour);
        area += fill.rect.Width() * fill.rect.Height();
    }
    // The fills add up to the whole screen, so a gap or an overlap alone would change the sum.
    EXPECT_EQ(area, 1000 * 530);
}

} // namespace
