#include "ui/QtPaintCache.h"

#include <gtest/gtest.h>

#include <QPainter>

#include "display/Canvas.h"
#include "support/ResultRecords.h"
#include "ui/QtCanvas.h"

namespace {

constexpr QSize kLineSize(200, 40);
// What one line picture of kLineSize takes.
constexpr std::size_t kLineBytes = 200 * 40 * 4;

class QtPaintCacheTest : public ::testing::Test {
protected:
    // Fills the picture with a colour taken from the record's number, so a test can see which
    // record a picture shows.
    const QImage* Line(const TagList* record, int row, QSize size = kLineSize) {
        return cache.Line(record, row, size, {}, [record](Canvas& canvas, const Rect& rect) {
            canvas.FillRect(rect, record ? MakeRgb(std::stoi(NumberOf(record)), 0, 0) : MakeRgb(0, 0, 255));
        });
    }

    CQtPaintCache cache;
};

TEST_F(QtPaintCacheTest, ALineIsKnownByWhatItShowsNotByWhereItsRecordLives) {
    auto first = MakeResult(10, "0:10:00");
    EXPECT_EQ(Line(first.get(), 0)->pixelColor(5, 5), QColor(10, 0, 0));
    auto copy = std::make_unique<TagList>(*first);
    Line(copy.get(), 0);
    EXPECT_EQ(cache.LinesDrawn(), 1);

    // The same record object with other content is another line.
    first->Append("TEAM", "changed");
    Line(first.get(), 0);
    EXPECT_EQ(cache.LinesDrawn(), 2);

    struct Case {
        const char* name;
        int row;
        QSize size;
        bool drawnAgain;
    } cases[] = {
        {"another row of the same parity", 2, kLineSize, false},
        {"a row of the other parity", 1, kLineSize, true},
        {"another size", 0, QSize(200, 41), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = cache.LinesDrawn();
        Line(copy.get(), c.row, c.size);
        EXPECT_EQ(cache.LinesDrawn() - before, c.drawnAgain ? 1 : 0);
    }
}

TEST_F(QtPaintCacheTest, OnlyTheLinesOfTheLastPaintAreKept) {
    auto kept = MakeResult(20, "0:20:00");
    auto dropped = MakeResult(30, "0:30:00");
    Line(kept.get(), 0);
    Line(dropped.get(), 1);
    Line(nullptr, 2);
    cache.EndPaint();
    Line(kept.get(), 0);
    EXPECT_EQ(Line(nullptr, 2)->pixelColor(1, 1), QColor(0, 0, 255));
    cache.EndPaint();
    EXPECT_EQ(cache.LinesDrawn(), 3);
    EXPECT_EQ(cache.PictureBytes(), 2 * kLineBytes);

    Line(dropped.get(), 1);
    EXPECT_EQ(cache.LinesDrawn(), 4);
    cache.ClearLines();
    Line(kept.get(), 0);
    EXPECT_EQ(cache.LinesDrawn(), 5);
}

TEST_F(QtPaintCacheTest, TheBoundDropsPicturesOfEarlierPaintsThenRefusesNewOnes) {
    CQtPaintCache small(3 * kLineBytes);
    const auto draw = [](Canvas& canvas, const Rect& rect) { canvas.FillRect(rect, MakeRgb(9, 9, 9)); };
    std::vector<std::unique_ptr<TagList>> records;
    for (int i = 0; i < 5; ++i) {
        records.push_back(MakeResult(i, "0:10:00"));
    }
    const auto line = [&](int i) { return small.Line(records[i].get(), 0, kLineSize, {}, draw); };
    line(0);
    line(1);
    small.EndPaint();
    // The last paint's two and a new one fill the bound; the next new one pushes the last paint's out.
    EXPECT_NE(line(2), nullptr);
    EXPECT_NE(line(3), nullptr);
    EXPECT_NE(line(4), nullptr);
    EXPECT_EQ(small.PictureBytes(), 3 * kLineBytes);
    // Every picture kept is on the screen being painted: the next line is drawn by the caller.
    EXPECT_EQ(line(0), nullptr);
    EXPECT_EQ(small.LinesDrawn(), 5);
    EXPECT_EQ(small.PictureBytes(), 3 * kLineBytes);
}

// Draws "10:42" in white on a dark band, through the canvas of a line picture or a screen.
void PaintClock(Canvas& canvas, const Rect& rect, const char* text = "10:42") {
    canvas.FillRect(rect, MakeRgb(0, 0, 72));
    canvas.SelectFont({"Liberation Sans", 30, kFontWeightBold});
    canvas.SetTextColour(MakeRgb(255, 255, 255));
    canvas.SetTransparentText(true);
    canvas.DrawText(text, {rect.left + 10, rect.top, rect.right - 60, rect.bottom}, DT_VCENTER);
}

QImage PaintedOnScreen(CQtPaintCache& cache, const char* text = "10:42") {
    QImage screen(kLineSize, QImage::Format_RGB32);
    screen.setDotsPerMeterX(3780);
    screen.setDotsPerMeterY(3780);
    QPainter painter(&screen);
    QtCanvas canvas(painter, cache);
    PaintClock(canvas, {0, 0, kLineSize.width(), kLineSize.height()}, text);
    return screen;
}

TEST_F(QtPaintCacheTest, ALinePictureHasThePixelsOfTheScreenAndSharesItsTexts) {
    const QImage* line = cache.Line(nullptr, 0, kLineSize, {},
                                    [](Canvas& canvas, const Rect& rect) { PaintClock(canvas, rect); });
    ASSERT_NE(line, nullptr);
    const QImage screen = PaintedOnScreen(cache);
    EXPECT_EQ(*line, screen);
    EXPECT_EQ(cache.TextRenderings(), 1u);

    // A text too large for the bound is lent for the draw: the same pixels, nothing kept.
    CQtPaintCache tiny(16);
    EXPECT_EQ(PaintedOnScreen(tiny), screen);
    EXPECT_EQ(tiny.PictureBytes(), 0u);
}

TEST_F(QtPaintCacheTest, TextPicturesLastWhileTheirScreenShowsThem) {
    PaintedOnScreen(cache, "10:42");
    cache.EndPaint();
    const std::size_t oneClock = cache.PictureBytes();
    ASSERT_GT(oneClock, 0u);
    // The clock moves on at each paint: the picture of the time gone is dropped.
    for (const char* time : {"10:43", "10:44", "10:44"}) {
        PaintedOnScreen(cache, time);
        cache.EndPaint();
    }
    EXPECT_EQ(cache.TextRenderings(), 3u);
    EXPECT_LE(cache.PictureBytes(), 2 * oneClock);
    cache.EndPaint();
    EXPECT_EQ(cache.PictureBytes(), 0u);
}

} // namespace
