// Text placement by the alignment bits, gradient rows, and points turned into pixels.
#include "display/Canvas.h"

#include <gtest/gtest.h>

#include "display/PositionFont.h"
#include "support/GeometryPrinting.h"
#include "support/RecordingCanvas.h"

namespace {

// Checks the arithmetic behind the drawing with small tables of worked values: where a text's
// extent lands in a rectangle, which colour a gradient row gets, and how many pixels a point size
// takes. The functions are called directly; a recording canvas appears only at the end, to supply
// the dpi for a font.
TEST(PlaceSingleLineTest, AlignsTheExtentByTheFormatBits) {
    const Rect rect{10, 20, 110, 60};
    struct Case {
        const char* name;
        Size extent;
        unsigned format;
        Rect expected;
    };
    // The rectangle is 100 by 40. Centred, a 40 by 16 text starts at 10 + (100 - 40) / 2 = 40 and
    // 20 + (40 - 16) / 2 = 32; at a width of 150 the same sum gives -15.
    const Case cases[] = {
        {"top left", {40, 16}, DT_LEFT, {10, 20, 50, 36}},
        {"centre, middle", {40, 16}, DT_CENTER | DT_VCENTER, {40, 32, 80, 48}},
        {"bottom right", {40, 16}, DT_RIGHT | DT_BOTTOM, {70, 44, 110, 60}},
        {"single-line bit changes nothing", {40, 16}, DT_SINGLELINE | DT_RIGHT, {70, 20, 110, 36}},
        {"wider than the rectangle overhangs both sides when centred",
         {150, 16},
         DT_CENTER,
         {-15, 20, 135, 36}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlaceSingleLine(rect, c.extent, c.format), c.expected);
    }
}

TEST(GradientRowColourTest, RunsFromTheTopColourOnTheFirstRowToTheBottomColourOnTheLast) {
    const ColorRef top = MakeRgb(0, 0, 44);
    const ColorRef bottom = MakeRgb(0, 0, 64);
    EXPECT_EQ(GradientRowColour(top, bottom, 0, 11), top);
    // Eleven rows make ten steps: 44 + 20 * 5 / 10 = 54.
    EXPECT_EQ(GradientRowColour(top, bottom, 5, 11), MakeRgb(0, 0, 54));
    EXPECT_EQ(GradientRowColour(top, bottom, 10, 11), bottom);
    EXPECT_EQ(GradientRowColour(bottom, top, 10, 11), top);
    // A single row is first and last at once; the top colour wins.
    EXPECT_EQ(GradientRowColour(top, bottom, 0, 1), top);
}

TEST(PositionFontTest, TurnsPointsIntoPixelsWithHalfAwayFromZeroRounding) {
    struct Case {
        int points;
        int dpi;
        int pixels;
    };
    // Pixels are points * dpi / 72: 95 at 96 gives 126.67, so 127. The halves are 3 and -3 at 12
    // dpi, 0.5 and -0.5, which go to 1 and -1.
    const Case cases[] = {
        {70, 96, 93},   {95, 96, 127}, {12, 96, 16}, {11, 96, 15}, {9, 96, 12},
        {40, 192, 107}, {3, 12, 1},    {-3, 12, -1}, {0, 96, 0},   {250, 144, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.points << " pt at " << c.dpi << " dpi");
        EXPECT_EQ(PointsToPixels(c.points, c.dpi), c.pixels);
    }
    // 36 points at 120 dpi make 60 pixels.
    const CRecordingCanvas canvas(120);
    EXPECT_EQ(CreatePositionFont(canvas, 36, "Arial Narrow"),
              (FontSpec{"Arial Narrow", 60, kFontWeightBold}));
}

} // namespace
