// The Qt canvas painting into real images: colours, shading, texts, images and flags.
#include "ui/QtCanvas.h"

#include <array>
#include <memory>

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include "display/LineLayout.h"
#include "display/LinePainter.h"
#include "display/Shading.h"
#include "image/DibImage.h"
#include "image/FlagImages.h"
#include "support/ImageFixtures.h"
#include "support/ResultRecords.h"
#include "support/TempFolder.h"
#include "ui/QtFontCatalogue.h"

namespace {

// Each canvas test paints into a black image and reads single pixels back, so a value of 0 means
// that nothing was painted there. PixelAt() turns Qt colours into the program's own colour values
// for these comparisons. Most tests keep the painter and the canvas in an inner block, so that
// painting has ended before the image is read; others call end() or read while the painter is
// still active. The paint cache belongs to the fixture and outlives each canvas. The last test
// concerns font names only and paints nothing.
ColorRef PixelAt(const QImage& image, int x, int y) {
    const QColor colour = image.pixelColor(x, y);
    return MakeRgb(colour.red(), colour.green(), colour.blue());
}

QImage BlankImage(int width, int height, int dpi = 96) {
    QImage image(width, height, QImage::Format_RGB32);
    // Qt stores the resolution in dots per metre, and an inch is 0.0254 m: 96 dpi gives 3779.5,
    // rounded to 3780.
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    image.fill(Qt::black);
    return image;
}

// Leftmost and rightmost columns holding a pixel that is not black, -1 when there is none.
std::pair<int, int> InkColumns(const QImage& image) {
    int first = -1;
    int last = -1;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (PixelAt(image, x, y) != 0) {
                // The first inked column is kept while the last is overwritten by each further
                // one: ink in columns 3, 4 and 7 gives {3, 7}.
                first = first < 0 ? x : first;
                last = x;
                // One inked pixel settles the column, so the rest of it is not scanned.
                break;
            }
        }
    }
    return {first, last};
}

class QtCanvasTest : public ::testing::Test {
protected:
    // Each test gets a new fixture and so a fresh cache, which lets conversions be counted from
    // zero.
    CQtPaintCache cache;
};

TEST_F(QtCanvasTest, ResultLineBandsHaveTheirColoursOnScreen) {
    const TagList man = Record({{"SEX", "M"}, {"NUMBER", "7"}});
    const TagList woman = Record({{"SEX", "F"}, {"NUMBER", "7"}});
    const TagList mixed = Record({{"SEX", "X"}, {"NUMBER", "7"}});
    const TagList other = Record({{"NUMBER", "7"}});
    // This record has neither sex nor number; it gets the test competitor's band through its name.
    const TagList tester = Record({{"LASTNAME", "VERLAC"}, {"FIRSTNAME", "SIMEON"}});
    const TagList podium = Record({{"CMD", "POD:2"}, {"SEX", "F"}});
    struct Case {
        const char* name;
        const TagList* record;
        int row;
        ColorRef band;
    };
    // The same record changes shade with the row: a man has blue 72 on even rows and 48 on odd
    // ones. A null record stands for a blank item, which still has a band of its own.
    const Case cases[] = {
        {"man, even row", &man, 0, MakeRgb(0, 0, 72)},
        {"man, odd row", &man, 1, MakeRgb(0, 0, 48)},
        {"woman, even row", &woman, 2, MakeRgb(82, 0, 82)},
        {"woman, odd row", &woman, 3, MakeRgb(58, 0, 58)},
        {"mixed", &mixed, 4, MakeRgb(0, 72, 0)},
        {"no sex", &other, 5, MakeRgb(48, 48, 48)},
        {"test competitor", &tester, 3, MakeRgb(0, 48, 0)},
        {"podium line", &podium, 0, MakeRgb(40, 40, 0)},
        {"blank item", nullptr, 1, MakeRgb(30, 30, 0)},
    };
    // The folder is empty, so no flag picture can cover a band.
    TempFolder flagFolder;
    CFlagImages flags(flagFolder.Path());
    // No texts, so that every pixel of the band shows its colour.
    C2ndMonConfig config;
    for (CPositionStyle& position : config.m_positions) {
        position.m_format.clear();
    }
    const CLineStyle style{config, flags, true};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new black image for each case, so no band shows through from the case before.
        QImage image = BlankImage(280, 35);
        {
            QPainter painter(&image);
            QtCanvas canvas(painter, cache);
            Rect rect{0, 0, 280, 35};
            DrawResultLine(c.row, canvas, rect, c.record, LineMode::List, LineEmphasis::Normal, style);
        }
        EXPECT_EQ(PixelAt(image, 0, 0), 0u);
        // The band is inset in its 280 x 35 rectangle: columns 1 to 276 and rows 1 to 33 are
        // filled, while column 0, column 277 and row 34 stay black.
        EXPECT_EQ(PixelAt(image, 1, 1), c.band);
        EXPECT_EQ(PixelAt(image, 276, 33), c.band);
        EXPECT_EQ(PixelAt(image, 277, 20), 0u);
        EXPECT_EQ(PixelAt(image, 100, 34), 0u);
    }
}

TEST_F(QtCanvasTest, SponsorShadingIsDarkAtTheEdgesAndBaseColourInTheMiddle) {
    QImage image = BlankImage(100, 101);
    {
        QPainter painter(&image);
        QtCanvas canvas(painter, cache);
        // The factor -0.3 darkens the edges by 30 percent: 64 x 0.7 = 44.8, which is cut to 44.
        // The height of 101 gives a true middle row, 50, where the base colour is reached.
        FillShaded(canvas, {0, 0, 100, 101}, MakeRgb(0, 0, 64), -0.3);
    }
    EXPECT_EQ(PixelAt(image, 50, 0), MakeRgb(0, 0, 44));
    EXPECT_EQ(PixelAt(image, 50, 49), MakeRgb(0, 0, 64));
    EXPECT_EQ(PixelAt(image, 50, 50), MakeRgb(0, 0, 64));
    EXPECT_EQ(PixelAt(image, 99, 100), MakeRgb(0, 0, 44));
    // Halfway to the middle the blue must lie strictly between the two, which proves a gradual
    // change and not two flat areas.
    EXPECT_GT(BlueOf(PixelAt(image, 50, 25)), 44);
    EXPECT_LT(BlueOf(PixelAt(image, 50, 25)), 64);
}

TEST_F(QtCanvasTest, TextIsAlignedInItsRectangleAndClippedToIt) {
    struct Case {
        const char* name;
        unsigned format;
        int inkFrom;
        int inkTo;
    };
    // The rectangle runs from x = 50 to 250 in a 300-wide image.
    const Case cases[] = {
        {"left", DT_LEFT, 50, 150},
        {"right", DT_RIGHT, 150, 250},
        {"centre", DT_CENTER | DT_VCENTER, 100, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage image = BlankImage(300, 60);
        {
            QPainter painter(&image);
            QtCanvas canvas(painter, cache);
            canvas.SelectFont({"Liberation Sans", 30, kFontWeightBold});
            canvas.SetTextColour(MakeRgb(255, 255, 255));
            canvas.SetTransparentText(true);
            const Size extent = canvas.MeasureText("HHHH");
            // Guards the positions below: with no usable width, they would say nothing about
            // alignment.
            ASSERT_GT(extent.width, 40);
            canvas.DrawText("HHHH", {50, 0, 250, 60}, c.format);
            const auto [first, last] = InkColumns(image);
            // The ink of "H" starts a few pixels inside its advance box.
            const int boxLeft = c.format & DT_RIGHT    ? 250 - extent.width
                                : c.format & DT_CENTER ? 50 + (200 - extent.width) / 2
                                                       : 50;
            // The box follows from the measured width. With a width of 90 it would start at 50 for
            // left, at 250 - 90 = 160 for right and at 50 + (200 - 90) / 2 = 105 for centre. The
            // ink may begin up to five pixels inside it and must not run past its right edge.
            EXPECT_GE(first, boxLeft);
            EXPECT_LE(first, boxLeft + 5);
            EXPECT_LE(last, boxLeft + extent.width);
        }
    }
    QImage image = BlankImage(300, 60);
    {
        QPainter painter(&image);
        QtCanvas canvas(painter, cache);
        canvas.SelectFont({"Liberation Sans", 40, kFontWeightBold});
        canvas.SetTextColour(MakeRgb(255, 255, 255));
        canvas.SetTransparentText(true);
        // Twelve wide letters do not fit in 100 pixels, so the centred text overflows on both
        // sides and clipping must cut it.
        canvas.DrawText("WWWWWWWWWWWW", {50, 10, 150, 50}, DT_CENTER | DT_VCENTER);
    }
    const auto [first, last] = InkColumns(image);
    // The right and bottom edges are exclusive: the last inked column is 149 for an edge at 150,
    // and row 50 stays black, like row 9 above the rectangle.
    EXPECT_EQ(first, 50);
    EXPECT_EQ(last, 149);
    for (int x = 0; x < 300; ++x) {
        EXPECT_EQ(PixelAt(image, x, 9), 0u);
        EXPECT_EQ(PixelAt(image, x, 50), 0u);
    }
}

TEST_F(QtCanvasTest, TextIsAntialiasedAndReadFromWindows1252) {
    QImage image = BlankImage(200, 60);
    QPainter painter(&image);
    QtCanvas canvas(painter, cache);
    canvas.SelectFont({"Liberation Sans", 40, kFontWeightBold});
    canvas.SetTextColour(MakeRgb(255, 255, 255));
    canvas.SetTransparentText(true);
    canvas.DrawText("O", {0, 0, 200, 60}, DT_LEFT);
    // The painter lives until the end of the test, so it is ended by hand before the image is
    // read.
    painter.end();
    bool grey = false;
    for (int y = 0; y < 60 && !grey; ++y) {
        for (int x = 0; x < 60 && !grey; ++x) {
            const int red = RedOf(PixelAt(image, x, y));
            // White text on black gives only 0 and 255 without smoothing; a value well between
            // them proves that the edges are antialiased. Red alone is enough, as the text has no
            // hue.
            grey = red > 40 && red < 215;
        }
    }
    EXPECT_TRUE(grey);

    // The reference font is built directly in Qt, with its size in pixels to match the canvas's
    // 40.
    QFont font("Liberation Sans");
    font.setPixelSize(40);
    font.setBold(true);
    // Nothing is drawn here; the small image only gives the measuring canvas a painter.
    QImage other = BlankImage(10, 10);
    QPainter measuring(&other);
    QtCanvas measure(measuring, cache);
    measure.SelectFont({"Liberation Sans", 40, kFontWeightBold});
    // The bytes C9 and E9 are É and é in Windows-1252. Read as UTF-8 they would be invalid, and
    // the width would not match that of the real word.
    EXPECT_EQ(measure.MeasureText("\xC9t\xE9").width,
              QFontMetrics(font).horizontalAdvance(QString::fromUtf8("Été")));
    EXPECT_EQ(measure.MeasureText("\xC9t\xE9").height, QFontMetrics(font).height());
}

TEST_F(QtCanvasTest, OpaqueTextFillsItsBoxWithTheTextBackground) {
    QImage image = BlankImage(200, 60);
    {
        QPainter painter(&image);
        QtCanvas canvas(painter, cache);
        canvas.SelectFont({"Liberation Sans", 20, kFontWeightNormal});
        canvas.SetTextBackground(MakeRgb(10, 20, 30));
        canvas.SetTransparentText(false);
        canvas.DrawText("x", {0, 0, 200, 60}, DT_LEFT);
    }
    // The fill covers the box of the text, not the whole rectangle: the corner has the background
    // colour, while a point far from the single letter stays black.
    EXPECT_EQ(PixelAt(image, 0, 0), MakeRgb(10, 20, 30));
    EXPECT_EQ(PixelAt(image, 150, 50), 0u);
}

// A 2 x 2 picture; each row is given left to right as blue, green, red bytes.
std::shared_ptr<const DibImage> Picture(const std::array<std::uint8_t, 6>& topRow,
                                        const std::array<std::uint8_t, 6>& bottomRow) {
    auto image = DibImage::Create({2, 2, 24, 0, 0});
    // Rows are stored from the bottom up, so row 1 of the two is the top one. Six bytes are two
    // pixels of three bytes each.
    std::copy(topRow.begin(), topRow.end(), image->Row(1));
    std::copy(bottomRow.begin(), bottomRow.end(), image->Row(0));
    return std::make_shared<const DibImage>(std::move(*image));
}

TEST_F(QtCanvasTest, ImagesStretchWithoutBlendingAndAreConvertedOnce) {
    // In blue, green, red order this is red and green above, blue and white below.
    auto picture = Picture({0, 0, 255, 0, 255, 0}, {255, 0, 0, 255, 255, 255});
    QImage image = BlankImage(40, 40);
    // Every repaint has a new painter and canvas. Only the cache survives between them, so a
    // single conversion proves that the cache is used.
    for (int repaint = 0; repaint < 3; ++repaint) {
        QPainter painter(&image);
        QtCanvas canvas(painter, cache);
        canvas.PaintImage({10, 10, 30, 30}, picture, {0, 0, 2, 2});
    }
    EXPECT_EQ(cache.ImageConversions(), 1u);
    // Two source pixels stretched over 20 give blocks of 10: columns 10 to 19 and 20 to 29. Pixels
    // on both sides of a block's edge must have pure colours, since smooth scaling would mix them.
    // Pixel 30 lies outside, as the right and bottom edges are exclusive.
    EXPECT_EQ(PixelAt(image, 10, 10), MakeRgb(255, 0, 0));
    EXPECT_EQ(PixelAt(image, 19, 19), MakeRgb(255, 0, 0));
    EXPECT_EQ(PixelAt(image, 20, 10), MakeRgb(0, 255, 0));
    EXPECT_EQ(PixelAt(image, 19, 20), MakeRgb(0, 0, 255));
    EXPECT_EQ(PixelAt(image, 29, 29), MakeRgb(255, 255, 255));
    EXPECT_EQ(PixelAt(image, 30, 30), 0u);

    // A new picture after the old one is gone shows itself, wherever it was allocated.
    picture.reset();
    picture = Picture({9, 9, 9, 9, 9, 9}, {9, 9, 9, 9, 9, 9});
    QPainter painter(&image);
    QtCanvas canvas(painter, cache);
    canvas.PaintImage({10, 10, 30, 30}, picture, {0, 0, 2, 2});
    painter.end();
    EXPECT_EQ(cache.ImageConversions(), 2u);
    EXPECT_EQ(PixelAt(image, 10, 10), MakeRgb(9, 9, 9));
}

TEST_F(QtCanvasTest, FlagIsDrawnBesideTheTextOnScreen) {
    TempFolder folder;
    fixtures::WriteFile(folder.File("BEL.jpg"),
                        fixtures::JpegBytes(fixtures::Samples::Filled(64, 40, {0, 0, 255})));
    CFlagImages flags(folder.Path());
    QImage image = BlankImage(400, 60);
    int spaceHeight = 0;
    {
        QPainter painter(&image);
        QtCanvas canvas(painter, cache);
        canvas.SelectFont({"Liberation Sans", 24, kFontWeightBold});
        canvas.SetTextColour(MakeRgb(255, 255, 255));
        canvas.SetTransparentText(true);
        // The flag is expected to be as high as a line of the chosen font, so that height is
        // measured on the same canvas.
        spaceHeight = canvas.MeasureText(" ").height;
        const TagList record = Record({{"NATION", "BEL"}, {"LASTNAME", "I"}});
        DrawPosition(canvas, {0, 0, 400, 60}, "$$FLAG$$LASTNAME", &record, DT_LEFT, flags);
    }
    // The 64 x 40 picture keeps its proportions at the line's height. Adding 20, half the divisor,
    // rounds to nearest: a height of 27 gives (1728 + 20) / 40 = 43.
    const int flagWidth = (64 * spaceHeight + 20) / 40;
    EXPECT_EQ(PixelAt(image, 0, 0), MakeRgb(0, 0, 255));
    // The bottom right pixel of the flag; the one below it must be untouched, which fixes the
    // flag's height exactly.
    EXPECT_EQ(PixelAt(image, flagWidth - 1, spaceHeight - 1), MakeRgb(0, 0, 255));
    EXPECT_EQ(PixelAt(image, flagWidth - 1, spaceHeight), 0u);
    int firstWhite = -1;
    for (int x = flagWidth; x < 400 && firstWhite < 0; ++x) {
        for (int y = 0; y < spaceHeight; ++y) {
            // The flag is pure blue, so a strong red can only come from the white letter. It has
            // to start within five pixels of the flag's edge.
            if (RedOf(PixelAt(image, x, y)) > 128) {
                firstWhite = x;
                break;
            }
        }
    }
    EXPECT_GE(firstWhite, flagWidth);
    EXPECT_LE(firstWhite, flagWidth + 5);
}

TEST(QtFontCatalogueTest, KeepsInstalledFacesAndTheirMetricStandInsAndReplacesTheRest) {
    const CQtFontCatalogue fonts;
    // An empty face comes back empty and is not replaced. Arial is both a name that is kept and
    // the replacement for an unknown face.
    const struct {
        const char* face;
        const char* validated;
    } cases[] = {
        {"Liberation Sans", "Liberation Sans"},
        {"Arial Narrow", "Arial Narrow"},
        {"Arial", "Arial"},
        {"", ""},
        {"Brevane Missing Face", "Arial"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.face);
        EXPECT_EQ(ValidateFontFace(c.face, fonts), c.validated);
    }
}

} // namespace
