/*
 * Checks when the cache returns a line's earlier picture and when it draws a new one. The
 * fixture's Line asks for a picture and supplies the drawing, and Drawn counts how often that
 * drawing ran. EndPaint closes one paint and drops the pictures that it did not use.
 */
#include "ui/LineImageCache.h"

#include <gtest/gtest.h>

#include "display/Canvas.h"
#include "support/ResultRecords.h"
#include "ui/QtCanvasCache.h"

namespace {

class LineImageCacheTest : public ::testing::Test {
protected:
    // Fills the picture with a colour taken from the record's number, so a test can see which
    // record a picture shows.
    const QImage& Line(const TagList* record, int row, QSize size = QSize(200, 40)) {
        // Record 10 gives red 10 and no record gives blue, so the numbers used here should stay
        // within 255.
        return cache.Line(record, row, size, {}, [record](Canvas& canvas, const Rect& rect) {
            canvas.FillRect(rect, record ? MakeRgb(std::stoi(NumberOf(record)), 0, 0) : MakeRgb(0, 0, 255));
        });
    }

    CQtCanvasCache canvasCache;
    // Built from canvasCache, so it has to be declared after it.
    CLineImageCache cache{canvasCache};
};

TEST_F(LineImageCacheTest, ALineIsKnownByWhatItShowsNotByWhereItsRecordLives) {
    auto first = MakeResult(10, "0:10:00");
    EXPECT_EQ(Line(first.get(), 0).pixelColor(5, 5), QColor(10, 0, 0));
    auto copy = std::make_unique<TagList>(*first);
    Line(copy.get(), 0);
    EXPECT_EQ(cache.Drawn(), 1);

    // The same record object with other content is another line.
    first->Append("TEAM", "changed");
    Line(first.get(), 0);
    EXPECT_EQ(cache.Drawn(), 2);

    struct Case {
        const char* name;
        int row;
        QSize size;
        bool drawnAgain;
    } cases[] = {
        {"another row of the same parity", 2, QSize(200, 40), false},
        {"a row of the other parity", 1, QSize(200, 40), true},
        {"another size", 0, QSize(200, 41), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The counter runs on through the cases, so each one looks at the difference only.
        const int before = cache.Drawn();
        Line(copy.get(), c.row, c.size);
        EXPECT_EQ(cache.Drawn() - before, c.drawnAgain ? 1 : 0);
    }
}

TEST_F(LineImageCacheTest, OnlyTheLinesOfTheLastPaintAreKept) {
    auto kept = MakeResult(20, "0:20:00");
    auto dropped = MakeResult(30, "0:30:00");
    Line(kept.get(), 0);
    Line(dropped.get(), 1);
    Line(nullptr, 2);
    cache.EndPaint();
    Line(kept.get(), 0);
    EXPECT_EQ(Line(nullptr, 2).pixelColor(1, 1), QColor(0, 0, 255));
    cache.EndPaint();
    // The first paint drew three pictures; the second reused two and drew none. Its EndPaint
    // dropped record 30, which therefore makes the fourth drawing below, and after Clear even
    // record 20 is drawn again as the fifth.
    EXPECT_EQ(cache.Drawn(), 3);

    Line(dropped.get(), 1);
    EXPECT_EQ(cache.Drawn(), 4);
    cache.Clear();
    Line(kept.get(), 0);
    EXPECT_EQ(cache.Drawn(), 5);
}

} // namespace
