// Draw lists: what the canvas writes, how pictures are named, and the views that send them.
#include <gtest/gtest.h>

#include "display/DisplayPainter.h"
#include "display/DisplayView.h"
#include "display/DrawListCanvas.h"
#include "display/DrawResources.h"
#include "display/ScreenColours.h"
#include "image/DibImage.h"
#include "image/FlagImages.h"
#include "results/DisplayState.h"
#include "support/DrawListReader.h"
#include "support/FixedTextMetrics.h"
#include "support/GeometryPrinting.h"
#include "support/ImageFixtures.h"
#include "support/RecordingCanvas.h"
#include "support/RecordingDisplayHost.h"
#include "support/ResultRecords.h"
#include "support/SettingsSandbox.h"
#include "support/StateParts.h"

namespace {

// Draws on a canvas that writes a binary-style message, decodes that message again and compares
// what a page would read with what was drawn. The first tests take the canvas alone: text
// placement, fonts, fills, gradients and picture identifiers. One then paints the same screen on a
// recording canvas and on a draw list and matches the two, and the last group paints whole views.
// Identifiers in a message mean something only together with the CDrawResources that gave them
// out, so canvases and views are handed one that outlives them.
std::shared_ptr<const DibImage> Picture(int width, int height) {
    return std::make_shared<const DibImage>(*DibImage::Create({width, height, 24, 0, 0}));
}

// A message that cannot be read is reported here and comes back as an empty list. ASSERT cannot be
// used in a function that returns a value, so callers check the sizes before they index.
DecodedDrawList Decode(const std::string& message) {
    const std::optional<DecodedDrawList> list = DrawListReader(message).Read();
    EXPECT_TRUE(list.has_value());
    return list.value_or(DecodedDrawList{});
}

class DrawListCanvasTest : public ::testing::Test {
protected:
    DecodedDrawList Drawn() const { return Decode(canvas.Message()); }

    // The canvas is given the metrics and the resources, so both are declared before it.
    FixedTextMetrics metrics;
    CDrawResources resources;
    CDrawListCanvas canvas{640, 360, metrics, resources};
};

TEST_F(DrawListCanvasTest, StartsWithTheScreenSize) {
    const DecodedDrawList list = Drawn();
    EXPECT_EQ(list.width, 640);
    EXPECT_EQ(list.height, 360);
    EXPECT_TRUE(list.fills.empty());
}

TEST_F(DrawListCanvasTest, PlacesTextsByTheMetricsOfThePageFonts) {
    struct Case {
        const char* name;
        std::string text;
        unsigned format;
        int x;
        int baseline;
        std::string utf8;
    };
    // 20-pixel font: 10 pixels a character, ascent 16.
    const Rect rect{100, 50, 300, 110};
    // Four characters make a box of 40 by 20 in a rectangle of 200 by 60. Centred, x is 100 + (200
    // - 40) / 2 = 180 and the top is 50 + (60 - 20) / 2 = 70, so the baseline is 70 + 16 = 86. At
    // the bottom the top is 110 - 20 = 90 and the baseline 106.
    const Case cases[] = {
        {"top left", "ABCD", DT_LEFT, 100, 66, "ABCD"},
        {"centred both ways", "ABCD", DT_CENTER | DT_VCENTER, 180, 86, "ABCD"},
        {"bottom right", "ABCD", DT_RIGHT | DT_BOTTOM, 260, 106, "ABCD"},
        {"Windows-1252 goes out as UTF-8", "L\xE9o \x80", DT_LEFT, 100, 66, "L\xC3\xA9o \xE2\x82\xAC"},
    };
    canvas.SelectFont({"Arial", 20, kFontWeightBold});
    // With transparent text no box is filled behind it, which is why the list must hold no fills.
    canvas.SetTransparentText(true);
    for (const Case& c : cases) {
        canvas.DrawText(c.text, rect, c.format);
    }
    const DecodedDrawList list = Drawn();
    // The size is asserted first because the loop pairs text i with case i.
    ASSERT_EQ(list.texts.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(list.texts[i].clip, rect);
        EXPECT_EQ(list.texts[i].x, cases[i].x);
        EXPECT_EQ(list.texts[i].baseline, cases[i].baseline);
        EXPECT_EQ(list.texts[i].utf8, cases[i].utf8);
        EXPECT_EQ(list.texts[i].pixelHeight, 20);
    }
    EXPECT_TRUE(list.fills.empty());
    EXPECT_EQ(list.fontOps, 1) << "the font is written once while it stays the same";
    // No colour was ever selected here: the canvas still writes its starting colour, once for all
    // four texts.
    EXPECT_EQ(list.colourOps, 1);
}

TEST_F(DrawListCanvasTest, NamesFontFilesByIdentifierAndKeepsTheirDrawingState) {
    canvas.SetTransparentText(true);
    canvas.SelectFont({"Arial", 20, kFontWeightBold});
    canvas.DrawText("a", {0, 0, 100, 40}, DT_LEFT);
    {
        // The end of the block puts back the font and the colour, so "c" has to look like "a"
        // again.
        CCanvasStateScope scope(canvas);
        canvas.SelectFont({"Verdana Thin", 30, kFontWeightBold});
        canvas.SetTextColour(MakeRgb(255, 255, 0));
        canvas.DrawText("b", {0, 0, 100, 40}, DT_LEFT);
    }
    canvas.DrawText("c", {0, 0, 100, 40}, DT_LEFT);
    const DecodedDrawList list = Drawn();
    ASSERT_EQ(list.texts.size(), 3u);
    EXPECT_EQ(resources.FontPath(list.texts[0].fontFile), "/fonts/Arial-Bold.ttf");
    EXPECT_EQ(resources.FontPath(list.texts[1].fontFile), "/fonts/Verdana Thin.ttf");
    // Bold was asked for in both fonts. Arial is served from a bold file, while Verdana Thin has a
    // single file here, so the page is told to thicken it.
    EXPECT_TRUE(list.texts[1].embolden);
    EXPECT_EQ(list.texts[1].colour, MakeRgb(255, 255, 0));
    EXPECT_EQ(list.texts[2].fontFile, list.texts[0].fontFile);
    EXPECT_FALSE(list.texts[2].embolden);
    EXPECT_EQ(list.texts[2].colour, 0u);
    // An identifier that was never given out has no path.
    EXPECT_EQ(resources.FontPath(7), std::nullopt);
}

TEST_F(DrawListCanvasTest, OpaqueTextFillsItsBoxWithinTheRectangle) {
    canvas.SelectFont({"Arial", 20, kFontWeightNormal});
    canvas.SetTextBackground(MakeRgb(1, 2, 3));
    // Twelve characters are 120 pixels wide and, centred in 100, would run from 90 to 210. The
    // filled box is cut to the rectangle, 100 to 200, and is one line high, 50 to 70.
    canvas.DrawText("ABCDEFGHIJKL", {100, 50, 200, 110}, DT_CENTER);
    // Neither an empty text nor a font of height 0 leaves a text or a fill in the list.
    canvas.DrawText("", {0, 0, 10, 10}, DT_LEFT);
    canvas.SelectFont({"Arial", 0, kFontWeightNormal});
    canvas.DrawText("nothing at height 0", {0, 0, 10, 10}, DT_LEFT);
    const DecodedDrawList list = Drawn();
    ASSERT_EQ(list.fills.size(), 1u);
    EXPECT_EQ(list.fills[0].rect, (Rect{100, 50, 200, 70}));
    EXPECT_EQ(list.fills[0].colour, MakeRgb(1, 2, 3));
    EXPECT_EQ(list.texts.size(), 1u);
    // The font of height 0 is still selected, so the size measured is nothing by nothing.
    EXPECT_EQ(canvas.MeasureText("abc"), Size{});
}

TEST_F(DrawListCanvasTest, GradientsGoRowByRowAndCoordinatesStayInRange) {
    canvas.FillVerticalGradient({0, 10, 50, 15}, MakeRgb(0, 0, 44), MakeRgb(0, 0, 64));
    // Coordinates travel in signed 16-bit fields, so -40000 becomes -32768 and 40000 becomes 32767
    // instead of wrapping round.
    canvas.FillRect({-40000, 0, 40000, 10}, MakeRgb(9, 9, 9));
    canvas.FillRect({5, 5, 5, 50}, MakeRgb(9, 9, 9));
    const DecodedDrawList list = Drawn();
    ASSERT_EQ(list.rows.size(), 1u);
    EXPECT_EQ(list.rows[0].rect, (Rect{0, 10, 50, 15}));
    ASSERT_EQ(list.rows[0].colours.size(), 5u);
    for (int row = 0; row < 5; ++row) {
        // The message carries the finished colour of each row, worked out by the same function a
        // painter's canvas uses, so the page does no blending of its own.
        EXPECT_EQ(list.rows[0].colours[row], GradientRowColour(MakeRgb(0, 0, 44), MakeRgb(0, 0, 64), row, 5));
    }
    ASSERT_EQ(list.fills.size(), 1u) << "an empty rectangle draws nothing";
    EXPECT_EQ(list.fills[0].rect, (Rect{-32768, 0, 32767, 10}));
}

TEST_F(DrawListCanvasTest, AGradientPastTheFieldsRangeKeepsOneColourPerRowWritten) {
    // Rows past 32767 cannot be written: the page must still find one colour per row it reads,
    // or every operation after it would be misread.
    canvas.FillVerticalGradient({0, 32760, 10, 32780}, MakeRgb(0, 0, 0), MakeRgb(200, 0, 0));
    // Drawn after the gradient on purpose: it decodes properly only if the number of colours
    // before it was right.
    canvas.FillRect({0, 0, 10, 10}, MakeRgb(9, 9, 9));
    const DecodedDrawList list = Drawn();
    ASSERT_EQ(list.rows.size(), 1u);
    EXPECT_EQ(list.rows[0].rect, (Rect{0, 32760, 10, 32767}));
    // Rows 32760 to 32766 can be written, seven of the twenty.
    ASSERT_EQ(list.rows[0].colours.size(), 7u);
    // The colours are still spaced over all 20 rows: row 6 has a red of about 200 * 6 / 19 = 63.
    // Spread over the seven written rows it would already be 200.
    EXPECT_EQ(list.rows[0].colours[6], GradientRowColour(MakeRgb(0, 0, 0), MakeRgb(200, 0, 0), 6, 20));
    ASSERT_EQ(list.fills.size(), 1u);
    EXPECT_EQ(list.fills[0].rect, (Rect{0, 0, 10, 10}));
}

TEST(DrawListPicturesTest, GoByIdentifierForAsLongAsTheyLive) {
    FixedTextMetrics metrics;
    CDrawResources resources;
    auto flag = Picture(60, 40);
    auto sponsor = Picture(400, 50);
    // Held by pointer so that it can be destroyed halfway through the test.
    auto canvas = std::make_unique<CDrawListCanvas>(640, 360, metrics, resources);
    canvas->PaintImage({10, 10, 55, 40}, flag, {0, 0, 60, 40});
    canvas->PaintImage({0, 300, 640, 350}, sponsor, {0, 0, 400, 50});
    canvas->PaintImage({100, 10, 145, 40}, flag, {0, 0, 60, 40});
    // A destination with no width draws nothing, so three pictures arrive from four calls.
    canvas->PaintImage({0, 0, 0, 10}, flag, {0, 0, 60, 40});
    const DecodedDrawList list = Decode(canvas->Message());
    ASSERT_EQ(list.images.size(), 3u);
    EXPECT_EQ(list.images[0].picture, list.images[2].picture);
    EXPECT_NE(list.images[0].picture, list.images[1].picture);
    EXPECT_EQ(list.images[1].destination, (Rect{0, 300, 640, 350}));
    EXPECT_EQ(list.images[1].source, (Rect{0, 0, 400, 50}));
    // The flag was painted twice but is kept once.
    EXPECT_EQ(canvas->Pictures().size(), 2u);

    EXPECT_EQ(resources.Image(list.images[1].picture), sponsor);
    const std::uint32_t flagId = list.images[0].picture;
    // The canvas and the test both hold the flag, so both must let go before its identifier stops
    // working. The decoded list holds plain numbers and keeps nothing alive.
    canvas.reset();
    flag.reset();
    EXPECT_EQ(resources.Image(flagId), nullptr) << "a picture nobody holds is no longer served";
    // The new picture has the same size and might even get the same address, so an identifier must
    // not be derived from either.
    EXPECT_NE(resources.ImageId(Picture(60, 40)), flagId) << "identifiers are never reused";
}

// The page must see what the window sees: every fill, text and picture the painters make on a
// recording canvas arrives in the draw list, placed alike.
TEST(DrawListPaintTest, CarriesWhatThePaintersDrawOnAnyCanvas) {
    SettingsSandbox sandbox;
    RecordingDisplayHost host;
    StateParts parts;
    CDisplayState state{host, parts};
    C2ndMonConfig config;
    // With a sponsor height and a picture in the frame, the screen also has an image to compare.
    config.m_sponsorHeight = 60;
    CFlagImages flags{sandbox.Folder().Path()};
    const CLineStyle style{config, flags, true};
    const CScreenFrame frame = MakeScreenFrame({0, 0, 1280, 720}, 0, config, Picture(400, 50));
    state.SetLines(config.m_lines);
    for (int bib = 1; bib <= 7; ++bib) {
        state.OnResultLine(ResultLine(bib, "00:40:1" + std::to_string(bib)));
    }

    CRecordingCanvas recording;
    PaintDisplay(recording, frame, state, style);
    FixedTextMetrics metrics;
    CDrawResources resources;
    CDrawListCanvas canvas(1280, 720, metrics, resources);
    // Same frame, state and style as above, so a difference can come only from the canvas.
    PaintDisplay(canvas, frame, state, style);
    const DecodedDrawList list = Decode(canvas.Message());

    std::vector<RecordedFill> fills;
    for (const RecordedFill& fill : recording.Fills()) {
        // The recording canvas notes empty rectangles as well, which a draw list leaves out. They
        // are dropped here so that the two lists line up by index.
        if (fill.rect.Width() > 0 && fill.rect.Height() > 0) {
            fills.push_back(fill);
        }
    }
    ASSERT_EQ(list.fills.size(), fills.size());
    for (std::size_t i = 0; i < fills.size(); ++i) {
        EXPECT_EQ(list.fills[i].rect, fills[i].rect) << "fill " << i;
        EXPECT_EQ(list.fills[i].colour, fills[i].colour) << "fill " << i;
    }
    std::vector<RecordedText> texts;
    for (const RecordedText& text : recording.Texts()) {
        // Empty texts are left out of a draw list in the same way.
        if (!text.text.empty()) {
            texts.push_back(text);
        }
    }
    ASSERT_EQ(list.texts.size(), texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(texts[i].text);
        EXPECT_EQ(list.texts[i].x, texts[i].box.left);
        // The test metrics put the ascent at four fifths of the pixel height, so a 20-pixel font
        // has its baseline 16 below the top of the box.
        EXPECT_EQ(list.texts[i].baseline, texts[i].box.top + texts[i].font.pixelHeight * 4 / 5);
        EXPECT_EQ(list.texts[i].clip, texts[i].rect);
        EXPECT_EQ(list.texts[i].colour, texts[i].colour);
    }
    ASSERT_EQ(list.rows.size(), recording.Gradients().size());
    ASSERT_EQ(list.images.size(), recording.Images().size());
    EXPECT_EQ(list.images.back().destination, recording.Images().back().destination);
    EXPECT_LT(canvas.Message().size(), 8u * 1024u) << "a results screen travels in a few kilobytes";
}

class DisplayViewTest : public ::testing::Test {
protected:
    // Seven results on a layout of five rows: there are always two more than fit, so which rows a
    // view picks can be seen.
    DisplayViewTest() {
        state.SetLines(config.m_lines);
        for (int bib = 1; bib <= 7; ++bib) {
            state.OnResultLine(ResultLine(bib, "00:40:1" + std::to_string(bib)));
        }
    }

    // Views in one test share the state and the resources. The result tells whether the message
    // differs from that of the view's previous paint.
    bool Paint(CDisplayView& view) { return view.Paint(state, {metrics, resources, true, nullptr}); }

    // The bibs shown, from the default layout's CenterRight position (55 points: 73 pixels).
    std::vector<std::string> Numbers(const CDisplayView& view) {
        std::vector<std::string> numbers;
        for (const DecodedText& text : Decode(view.Message()).texts) {
            // 55 * 96 / 72 is 73.3, so 73 pixels. Bibs are found by this height alone: a layout
            // with another text of that size, or another bib size, needs a new number here.
            if (text.pixelHeight == 73) {
                numbers.push_back(text.utf8);
            }
        }
        return numbers;
    }

    SettingsSandbox sandbox;
    RecordingDisplayHost host;
    StateParts parts;
    CDisplayState state{host, parts};
    C2ndMonConfig config;
    FixedTextMetrics metrics;
    CDrawResources resources;
};

TEST_F(DisplayViewTest, TellsWhetherTheDrawingChanged) {
    CDisplayView view(1920, 1080, {ViewList::AsWindow}, sandbox.Folder().Path());
    view.SetConfig(config);
    // The first paint counts as a change; the second, from the same state, does not.
    EXPECT_TRUE(Paint(view));
    EXPECT_FALSE(Paint(view));
    state.OnResultLine(ResultLine(8, "00:41:00"));
    EXPECT_TRUE(Paint(view));
    EXPECT_EQ(Decode(view.Message()).width, 1920);
}

TEST_F(DisplayViewTest, EachViewKeepsItsOwnListPosition) {
    // With seven results on five rows the list stands at item 2, and two steps back bring it to
    // item 0.
    state.ScrollList(-2);
    ASSERT_EQ(state.Results().TopIndex(), 0);
    CDisplayView window(1280, 720, {ViewList::AsWindow}, sandbox.Folder().Path());
    window.SetConfig(config);
    C2ndMonConfig three = config;
    three.m_lines = 3;
    CDisplayView vip(1280, 720, {ViewList::NewestRows}, sandbox.Folder().Path());
    vip.SetConfig(three);
    // Numbers reads the message of the last paint, so both views are painted first.
    Paint(window);
    Paint(vip);
    // AsWindow follows the scrolled list and starts at bib 1. NewestRows ignores the scrolling and
    // takes the last rows that its own layout of three lines can hold.
    EXPECT_EQ(Numbers(window), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(Numbers(vip), (std::vector<std::string>{"5", "6", "7"}));
}

// The stream overlay is the same drawing without the screen's background: the bands where the
// screen has them, nothing in between; and a line count keeps the newest lines only.
TEST_F(DisplayViewTest, AnOverlayLeavesOutTheBackgroundAndShowsItsNewestLines) {
    const std::string flags = sandbox.Folder().Path();
    // The second field limits the lines: 0, as in the overlay, sets no limit, 2 keeps two, and 50
    // is more than the layout has.
    CDisplayView screen(1280, 720, {ViewList::NewestRows}, flags);
    CDisplayView overlay(1280, 720, {ViewList::NewestRows, 0, ScreenBackground::Clear}, flags);
    CDisplayView two(1280, 720, {ViewList::NewestRows, 2, ScreenBackground::Clear}, flags);
    CDisplayView beyond(1280, 720, {ViewList::NewestRows, 50, ScreenBackground::Clear}, flags);
    CDisplayView lowerThird(1280, 720, {ViewList::NewestRows, 2, ScreenBackground::Clear, ViewPlace::Bottom},
                            flags);
    for (CDisplayView* view : {&screen, &overlay, &two, &beyond, &lowerThird}) {
        view->SetConfig(config);
        Paint(*view);
    }
    std::vector<DecodedFill> bands;
    for (const DecodedFill& fill : Decode(screen.Message()).fills) {
        // What is left of the screen's fills are its row bands, the only thing a clear overlay
        // should share with it.
        if (fill.colour != kBackgroundColour) {
            bands.push_back(fill);
        }
    }
    const std::vector<DecodedFill> overlayFills = Decode(overlay.Message()).fills;
    ASSERT_EQ(overlayFills.size(), bands.size());
    for (std::size_t i = 0; i < bands.size(); ++i) {
        EXPECT_EQ(overlayFills[i].rect, bands[i].rect);
        EXPECT_EQ(overlayFills[i].colour, bands[i].colour);
    }
    EXPECT_EQ(Numbers(overlay), Numbers(screen));
    EXPECT_EQ(Numbers(two), (std::vector<std::string>{"6", "7"}));
    EXPECT_EQ(Numbers(beyond), (std::vector<std::string>{"3", "4", "5", "6", "7"}))
        << "no more than the layout's rows";
    // At the bottom: the same two rows where the screen has its last two bands.
    EXPECT_EQ(Numbers(lowerThird), Numbers(two));
    const std::vector<DecodedFill> lowerFills = Decode(lowerThird.Message()).fills;
    // With the background left out, two rows mean exactly two fills.
    ASSERT_EQ(lowerFills.size(), 2u);
    ASSERT_GE(bands.size(), 2u);
    // The rows move down as a block and keep their order, so the older of the two takes the last
    // band but one.
    EXPECT_EQ(lowerFills[0].rect, bands[bands.size() - 2].rect);
    EXPECT_EQ(lowerFills[1].rect, bands.back().rect);
}

} // namespace
