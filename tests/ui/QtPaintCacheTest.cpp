// The paint cache and the glyph pictures: what is kept, what is lent, and how texts look.
#include "ui/QtPaintCache.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QPainter>

#include "display/Canvas.h"
#include "support/ResultRecords.h"
#include "ui/QtCanvas.h"

namespace {

// PaintClock's margins leave the text x from 10 to 140 of these 200 pixels, at the full height of
// 40.
constexpr QSize kLineSize(200, 40);

// GoogleTest builds a new fixture for each test, so the counts of renderings and the kept bytes
// start afresh and can be compared with exact numbers.
class QtPaintCacheTest : public ::testing::Test {
protected:
    CQtPaintCache cache;
};

// Draws "10:42" in white on a dark band.
void PaintClock(Canvas& canvas, const Rect& rect, const char* text = "10:42") {
    // A new QImage holds undefined pixels. Filling the whole rectangle first gives them a known
    // colour, without which comparing two painted screens would mean nothing.
    canvas.FillRect(rect, MakeRgb(0, 0, 72));
    canvas.SelectFont({"Liberation Sans", 30, kFontWeightBold});
    canvas.SetTextColour(MakeRgb(255, 255, 255));
    canvas.SetTransparentText(true);
    canvas.DrawText(text, {rect.left + 10, rect.top, rect.right - 60, rect.bottom}, DT_VCENTER);
}

// Each call makes its own image, painter and canvas, so the cache passed in is what links one
// paint to the next. EndPaint is left to the caller, who decides when a paint is over.
QImage PaintedOnScreen(CQtPaintCache& cache, const char* text = "10:42") {
    QImage screen(kLineSize, QImage::Format_RGB32);
    // 3780 dots per metre times 0.0254 is about 96 dots per inch. Setting it keeps the image's
    // resolution from depending on the platform's default.
    screen.setDotsPerMeterX(3780);
    screen.setDotsPerMeterY(3780);
    QPainter painter(&screen);
    QtCanvas canvas(painter, cache);
    PaintClock(canvas, {0, 0, kLineSize.width(), kLineSize.height()}, text);
    return screen;
}

TEST_F(QtPaintCacheTest, ATextTooLargeForTheBoundIsLentForItsDraw) {
    const QImage screen = PaintedOnScreen(cache);
    EXPECT_EQ(cache.TextRenderings(), 1u);
    EXPECT_GT(cache.PictureBytes(), 0u);
    // The same pixels, nothing kept.
    CQtPaintCache tiny(16);
    // A bound of 16 bytes equals four 32-bit pixels, far less than a clock's picture. QImage's
    // comparison looks at the contents, so text drawn without being kept must match the cached
    // drawing exactly.
    EXPECT_EQ(PaintedOnScreen(tiny), screen);
    EXPECT_EQ(tiny.PictureBytes(), 0u);
}

TEST_F(QtPaintCacheTest, TextPicturesLastWhileTheirScreenShowsThem) {
    PaintedOnScreen(cache, "10:42");
    cache.EndPaint();
    // Taken after EndPaint, so it also shows that a picture survives the end of the paint that
    // used it.
    const std::size_t oneClock = cache.PictureBytes();
    ASSERT_GT(oneClock, 0u);
    // The clock moves on at each paint: the picture of the time gone is dropped.
    for (const char* time : {"10:43", "10:44", "10:44"}) {
        PaintedOnScreen(cache, time);
        cache.EndPaint();
    }
    // Four paints, three renderings: 10:42, 10:43 and 10:44 once each. The second 10:44 finds the
    // picture kept from the paint before.
    EXPECT_EQ(cache.TextRenderings(), 3u);
    // Keeping all three times would take about three clocks' worth of bytes, so a limit of two
    // proves that old ones go, with some room for texts of slightly different width.
    EXPECT_LE(cache.PictureBytes(), 2 * oneClock);
    // Nothing was drawn since the last EndPaint, so this one ends a paint that used no text, and
    // the last picture goes too.
    cache.EndPaint();
    EXPECT_EQ(cache.PictureBytes(), 0u);
}

// The text drawn on a dark image, by Qt at once or put together from glyph pictures.
QImage TextOnDark(const QFont& font, const QString& text, CQtGlyphPictures* glyphs) {
    const QFontMetrics metrics(font);
    // The 20 pixels of margin on each side leave room for ink that reaches past the advance width.
    // Both ways of drawing get the same size, which the comparison by pixel needs.
    QImage image(metrics.horizontalAdvance(text) + 40, metrics.height() + 40, QImage::Format_RGB32);
    image.fill(QColor(0, 0, 72));
    QPainter painter(&image);
    const QPoint origin(20, 20);
    if (glyphs) {
        const CQtGlyphPictures::Text composed =
            glyphs->Compose(font, metrics.ascent(), text, MakeRgb(255, 215, 0));
        painter.drawImage(origin + composed.offset, composed.image);
    } else {
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        painter.setFont(font);
        painter.setPen(QColor(255, 215, 0));
        // drawText wants the baseline, whereas origin is the top of the line, hence the added
        // ascent. Compose is given the same ascent and answers an offset to be counted from origin
        // itself.
        painter.drawText(origin + QPoint(0, metrics.ascent()), text);
    }
    return image;
}

TEST(QtGlyphPicturesTest, ATextPutTogetherFromGlyphsLooksAsQtDrawsIt) {
    struct Case {
        const char* name;
        int pixels;
        const char* text;
    } cases[] = {
        {"a line's small text", 30, "SEF 12e - 3e F"},
        {"a name in Qt's glyph cache limit", 60, "VAN DER BERGHE J."},
        {"a name drawn as outlines by Qt", 93, "M\xDCLLER Jean-Fran\xE7ois"},
        {"a large rank", 127, "112e"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFont font("Liberation Sans");
        font.setPixelSize(c.pixels);
        font.setBold(true);
        // The case texts hold one byte for each character, such as \xDC for a capital U with
        // diaeresis. Read as UTF-8, those bytes would be invalid.
        const QString text = QString::fromLatin1(c.text);
        CQtGlyphPictures glyphs;
        const QImage qt = TextOnDark(font, text, nullptr);
        const QImage composed = TextOnDark(font, text, &glyphs);
        ASSERT_EQ(qt.size(), composed.size());
        // Glyphs keep their place to a quarter pixel: edges may differ a little, no more (a pixel
        // off would differ by far more).
        long long difference = 0;
        int largest = 0;
        int inked = 0;
        for (int y = 0; y < qt.height(); ++y) {
            for (int x = 0; x < qt.width(); ++x) {
                const QRgb a = qt.pixel(x, y);
                const QRgb b = composed.pixel(x, y);
                // The widest of the three channel differences stands for the pixel, from 0 to 255.
                // Plain background against full text colour gives 255, from red, so one misplaced
                // solid pixel breaks the limit of 96.
                const int d = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                        std::abs(qBlue(a) - qBlue(b))});
                difference += d;
                largest = std::max(largest, d);
                // Ink is counted in Qt's picture alone, while the differences are summed over the
                // whole image. Stray ink in the composed picture therefore raises the average
                // instead of being hidden by a larger count.
                inked += a != qRgb(0, 0, 72);
            }
        }
        // Two blank pictures would agree perfectly, and the average below would divide by zero.
        ASSERT_GT(inked, 0);
        // Dividing by the inked pixels keeps the margins from diluting the result: with 1,000 of
        // them, the differences must add up to less than 8,000.
        EXPECT_LT(static_cast<double>(difference) / inked, 8.0);
        EXPECT_LT(largest, 96);
    }
}

TEST(QtGlyphPicturesTest, TextsNeverSeenAreMadeOfGlyphsDrawnOnce) {
    QFont font("Liberation Sans");
    font.setPixelSize(93);
    font.setBold(true);
    CQtGlyphPictures glyphs;
    std::string letters = "ABCDEFGH";
    int texts = 0;
    // Eight different letters have 40,320 orders, so the count of 200 ends the loop, not the
    // permutations.
    do {
        glyphs.Compose(font, QFontMetrics(font).ascent(), QString::fromStdString(letters), 0xFFFFFF);
        ++texts;
    } while (std::next_permutation(letters.begin(), letters.end()) && texts < 200);
    EXPECT_EQ(texts, 200);
    // Each letter at most once for each quarter-pixel position.
    EXPECT_LE(glyphs.Renderings(), 8u * 4u);
}

} // namespace
