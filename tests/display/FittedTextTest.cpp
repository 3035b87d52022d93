// Texts fitted into a rectangle at the largest size, and the shaded bars.
#include "display/FittedText.h"

#include <gtest/gtest.h>

#include "display/Shading.h"
#include "support/GeometryPrinting.h"
#include "support/RecordingCanvas.h"

namespace {

// At 72 dpi a size in points is the recording canvas's pixel height, so a text of n characters
// at size s measures n * s / 2 by s.
TEST(FittedTextTest, DrawsAtTheLargestSizeWhoseMeasureFitsStrictly) {
    struct Case {
        const char* name;
        Rect rect;
        const char* text;
        const char* measure;
        int expectedSize;
    };
    // Both sides of the measure must stay below the rectangle's. In the first case a size of 100
    // passes a height of 101; in the third, the 8 characters of MARATHON are 200 wide at 50, not
    // less than 200, so 49 is taken although 5KM alone could go far larger.
    const Case cases[] = {
        {"the height limits", {0, 0, 10000, 101}, "12:00", "", 100},
        {"the width limits: 4 characters at 50 are 100 wide, not less than 100",
         {0, 0, 100, 500},
         "ABCD",
         "",
         49},
        {"the measure decides, not the text", {0, 0, 200, 500}, "5KM", "MARATHON", 49},
        {"nothing larger than 250", {0, 0, 100000, 100000}, "X", "", 250},
        {"exactly 11 points fits", {0, 0, 1000, 12}, "X", "", 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRecordingCanvas canvas(72);
        EXPECT_TRUE(DrawFittedText(canvas, c.rect, c.text, c.measure));
        const auto texts = canvas.Texts();
        // A single recorded text shows that trying the sizes only measures and leaves nothing
        // drawn. The ASSERT also guards the indexing below.
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].text, c.text);
        EXPECT_EQ(texts[0].rect, c.rect);
        EXPECT_EQ(texts[0].format, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
        EXPECT_EQ(texts[0].font, (FontSpec{"Verdana", c.expectedSize, kFontWeightBold}));
    }
}

// A size of 11 is the floor, and both calls miss it narrowly: 11 high is not less than 11, and 11
// characters at 11 measure about 60 wide, not less than 60.
TEST(FittedTextTest, DrawsNothingWhenEvenElevenPointsIsTooBig) {
    CRecordingCanvas canvas(72);
    EXPECT_FALSE(DrawFittedText(canvas, {0, 0, 1000, 11}, "X"));
    EXPECT_FALSE(DrawFittedText(canvas, {0, 0, 60, 500}, "ABCDEFGHIJK"));
    EXPECT_TRUE(canvas.Texts().empty());
}

TEST(FittedTextTest, LeavesTheCallersFontSelected) {
    CRecordingCanvas canvas(72);
    const FontSpec callers{"Arial", 20, kFontWeightNormal};
    canvas.SelectFont(callers);
    DrawFittedText(canvas, {0, 0, 500, 100}, "12:00");
    canvas.DrawText("after", {0, 0, 100, 100}, DT_LEFT);
    EXPECT_EQ(canvas.Texts().back().font, callers);
}

// A shade of -0.3 keeps 70% of each channel and drops the fraction: 64 gives 44.8 and so 44, 255
// gives 178.5 and so 178.
TEST(ShadingTest, FillsTwoGradientsFromTheDarkerEdgesToTheBaseColourInTheMiddle) {
    EXPECT_EQ(ShadeColour(MakeRgb(0, 0, 64), -0.3), MakeRgb(0, 0, 44));
    EXPECT_EQ(ShadeColour(MakeRgb(255, 100, 10), -0.3), MakeRgb(178, 70, 7));
    CRecordingCanvas canvas;
    // The height of 119 is odd on purpose: half of it is 59, so the split falls at 961 + 59 =
    // 1020. Both halves share that edge, which leaves no unpainted row between them.
    FillShaded(canvas, {0, 961, 1920, 1080}, MakeRgb(0, 0, 64), -0.3);
    const auto gradients = canvas.Gradients();
    ASSERT_EQ(gradients.size(), 2u);
    EXPECT_EQ(gradients[0].rect, (Rect{0, 961, 1920, 1020}));
    EXPECT_EQ(gradients[0].top, MakeRgb(0, 0, 44));
    EXPECT_EQ(gradients[0].bottom, MakeRgb(0, 0, 64));
    EXPECT_EQ(gradients[1].rect, (Rect{0, 1020, 1920, 1080}));
    EXPECT_EQ(gradients[1].top, MakeRgb(0, 0, 64));
    EXPECT_EQ(gradients[1].bottom, MakeRgb(0, 0, 44));
}

} // namespace
