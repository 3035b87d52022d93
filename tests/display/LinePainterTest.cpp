// Result lines painted: band colours, insets, the nine positions and the text margin.
#include "display/LinePainter.h"

#include <stdexcept>

#include <gtest/gtest.h>

#include "image/FlagImages.h"
#include "support/GeometryPrinting.h"
#include "support/RecordingCanvas.h"
#include "support/ResultRecords.h"
#include "support/SettingsSandbox.h"
#include "support/TempFolder.h"

namespace {

// The cases fix an order of precedence: a blank item or a podium command comes first, then the
// test competitor, then the highlight, then the sex. Highlighted rows have the same grey for both
// parities; the other colours are darker on odd indexes.
TEST(BandColourTest, FollowsSexParityTestCompetitorAndPodiumLines) {
    const TagList man = Record({{"SEX", "M"}});
    const TagList woman = Record({{"SEX", "F"}});
    const TagList lowerCaseWoman = Record({{"SEX", "f"}});
    const TagList mixed = Record({{"SEX", "X"}});
    const TagList noSex = Record({{"NUMBER", "1"}});
    const TagList tester = Record({{"SEX", "F"}, {"LASTNAME", "VERLAC"}, {"FIRSTNAME", "SIMEON"}});
    const TagList podium = Record({{"CMD", "POD:1"}, {"SEX", "F"}});
    const TagList podiumTester = Record({{"CMD", "POD:0"}, {"LASTNAME", "VERLAC"}, {"FIRSTNAME", "SIMEON"}});
    struct Case {
        const char* name;
        const TagList* record;
        LineEmphasis emphasis;
        bool sexColours;
        ColorRef even;
        ColorRef odd;
    };
    const auto normal = LineEmphasis::Normal;
    const Case cases[] = {
        {"tinting off: blues whatever the sex", &woman, normal, false, MakeRgb(0, 0, 72), MakeRgb(0, 0, 48)},
        {"man", &man, normal, true, MakeRgb(0, 0, 72), MakeRgb(0, 0, 48)},
        {"woman", &woman, normal, true, MakeRgb(82, 0, 82), MakeRgb(58, 0, 58)},
        {"mixed", &mixed, normal, true, MakeRgb(0, 72, 0), MakeRgb(0, 48, 0)},
        {"lower-case f is another sex", &lowerCaseWoman, normal, true, MakeRgb(72, 72, 72),
         MakeRgb(48, 48, 48)},
        {"no sex", &noSex, normal, true, MakeRgb(72, 72, 72), MakeRgb(48, 48, 48)},
        {"highlighted podium row", &woman, LineEmphasis::Highlighted, true, MakeRgb(48, 48, 48),
         MakeRgb(48, 48, 48)},
        {"test competitor over the sex", &tester, normal, true, MakeRgb(0, 72, 0), MakeRgb(0, 48, 0)},
        {"test competitor over the highlight", &tester, LineEmphasis::Highlighted, true, MakeRgb(0, 72, 0),
         MakeRgb(0, 48, 0)},
        {"podium command line", &podium, normal, true, MakeRgb(40, 40, 0), MakeRgb(30, 30, 0)},
        {"podium command over the test competitor", &podiumTester, normal, true, MakeRgb(40, 40, 0),
         MakeRgb(30, 30, 0)},
        {"blank item", nullptr, normal, true, MakeRgb(40, 40, 0), MakeRgb(30, 30, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the parity of the index counts, so 0 and 3 stand for all even and odd lines.
        EXPECT_EQ(BandColour(0, c.record, c.emphasis, c.sexColours), c.even);
        EXPECT_EQ(BandColour(3, c.record, c.emphasis, c.sexColours), c.odd);
    }
    EXPECT_FALSE(IsTestResult(nullptr));
    EXPECT_FALSE(IsTestResult(&woman));
    // Both names are compared with their case, so a first name in mixed case is an ordinary
    // competitor.
    const TagList shouted = Record({{"LASTNAME", "VERLAC"}, {"FIRSTNAME", "Simeon"}});
    EXPECT_FALSE(IsTestResult(&shouted));
}

// A small list item loses 1 pixel on the left, top and bottom and 3 on the right: 280 x 35 ends at
// 277 and 34. A larger one loses 5 on the left, 7 on the right and 3 above and below. 300 x 40
// itself still counts as small. Podium rows lose 2 on every side, whatever their size.
TEST(InsetLineTest, ListItemsKeepAGapAndPodiumRowsAThinBorder) {
    struct Case {
        const char* name;
        Rect item;
        LineMode mode;
        Rect expected;
    };
    const Case cases[] = {
        {"small item", {0, 0, 280, 35}, LineMode::List, {1, 1, 277, 34}},
        {"at 300 x 40 still small", {0, 0, 300, 40}, LineMode::List, {1, 1, 297, 39}},
        {"larger item", {0, 100, 1920, 316}, LineMode::List, {5, 103, 1913, 313}},
        {"podium row", {5, 3, 1910, 203}, LineMode::Podium, {7, 5, 1908, 201}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(InsetLine(c.item, c.mode), c.expected);
    }
}

// The style is built from config and flags, so it has to be declared after both. It sees later
// changes to config, which the margin cases rely on when they set its fields between lines.
class DrawResultLineTest : public ::testing::Test {
protected:
    TempFolder flagFolder;
    CFlagImages flags{flagFolder.Path()};
    C2ndMonConfig config;
    CLineStyle style{config, flags, true};
    CRecordingCanvas canvas{96};
};

TEST_F(DrawResultLineTest, FillsTheInsetBandThenDrawsTheNinePositionsInColumnOrder) {
    const TagList record =
        Record({{"NUMBER", "123"}, {"LASTNAME", "PEETERS"}, {"SEX", "F"}, {"TIME", "1:02:03"}});
    Rect rect{0, 0, 280, 35};
    DrawResultLine(1, canvas, rect, &record, LineMode::List, LineEmphasis::Normal, style);
    // The caller's rectangle is changed in place: after the call it holds the inset band, not the
    // item that was passed in.
    EXPECT_EQ(rect, (Rect{1, 1, 277, 34}));
    ASSERT_EQ(canvas.Fills().size(), 1u);
    EXPECT_EQ(canvas.Fills()[0].rect, rect);
    EXPECT_EQ(canvas.Fills()[0].colour, MakeRgb(58, 0, 58));

    const auto texts = canvas.Texts();
    ASSERT_EQ(texts.size(), 9u);
    // Each value adds a column (0 left, 1 centre, 2 right) to a row (0 top, 4 middle, 8 bottom).
    // The sequence therefore goes down the left column, then the centre, then the right, and it
    // must match the order of LinePosition because the loop casts its index to that type.
    const unsigned expectedFlags[] = {0, 4, 8, 1, 5, 9, 2, 6, 10};
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        const CPositionStyle& position = config.Position(static_cast<LinePosition>(i));
        EXPECT_EQ(texts[i].rect, rect);
        EXPECT_EQ(texts[i].format, expectedFlags[i] | DT_SINGLELINE);
        // Points become pixels at 96 dpi, and adding 36, half of 72, rounds to the nearest: 70
        // points give 6756 / 72, which is 93.
        EXPECT_EQ(texts[i].font, (FontSpec{"Arial Narrow", (position.m_height * 96 + 36) / 72, 700}));
        EXPECT_EQ(texts[i].colour, position.m_rgb);
        EXPECT_TRUE(texts[i].transparent);
    }
    EXPECT_EQ(texts[7].text, "123");
    EXPECT_EQ(texts[8].text, "1:02:03");
    // The record has no IFIRSTNAME, so that placeholder is drawn as written, and the template's
    // leading blanks are kept.
    EXPECT_EQ(texts[0].text, "         PEETERS $$IFIRSTNAME");
}

// The inner margin keeps texts off the band's edges, in pixels, or scaled as the texts are.
TEST_F(DrawResultLineTest, TheTextMarginNarrowsWhereTheTextsGoButNotTheBand) {
    const TagList record = Record({{"NUMBER", "123"}});
    struct Case {
        const char* name;
        int margin;
        int scaleTextToLine;
        Rect row;
        int expectedInset;
    };
    // Scaling follows the row: at 432 high, twice the 216 of the 1080p row, 12 pixels become 24.
    // In the last case the band runs from 1 to 297, so a margin of 200 would put the right edge at
    // 97, left of the left edge at 201; it is held at 201, giving an empty rectangle instead of a
    // reversed one.
    const Case cases[] = {
        {"none", 0, 0, {0, 0, 1920, 216}, 0},
        {"in pixels", 12, 0, {0, 0, 1920, 216}, 12},
        {"scaled with a 1080p row of five", 12, 1, {0, 0, 1920, 216}, 12},
        {"scaled with a 4K row of five", 12, 1, {0, 0, 3840, 432}, 24},
        {"wider than the band: nothing left", 200, 0, {0, 0, 300, 40}, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        config.m_textMargin = c.margin;
        config.m_bScaleTextToLine = c.scaleTextToLine;
        CRecordingCanvas recording{96};
        // DrawResultLine overwrites its rectangle, so a copy goes in and the row stays available
        // for the comparison with InsetLine.
        Rect band = c.row;
        DrawResultLine(0, recording, band, &record, LineMode::List, LineEmphasis::Normal, style);
        EXPECT_EQ(band, InsetLine(c.row, LineMode::List)) << "the band keeps its size";
        const Rect text = recording.Texts().at(7).rect;
        EXPECT_EQ(text.left, band.left + c.expectedInset);
        EXPECT_EQ(text.right, std::max(band.left + c.expectedInset, band.right - c.expectedInset));
    }
}

TEST_F(DrawResultLineTest, BlankItemIsAnOliveBandWithoutText) {
    Rect rect{0, 0, 600, 100};
    DrawResultLine(2, canvas, rect, nullptr, LineMode::List, LineEmphasis::Normal, style);
    ASSERT_EQ(canvas.Fills().size(), 1u);
    EXPECT_EQ(canvas.Fills()[0].colour, MakeRgb(40, 40, 0));
    EXPECT_TRUE(canvas.Texts().empty());
}

// Font, colour and background mode must all come back, since whatever is drawn next on the same
// canvas would otherwise inherit those of the last position.
TEST_F(DrawResultLineTest, RestoresTheCallersTextState) {
    const FontSpec callers{"Verdana", 12, 400};
    canvas.SelectFont(callers);
    canvas.SetTextColour(MakeRgb(1, 2, 3));
    const TagList record = Record({{"NUMBER", "1"}});
    Rect rect{0, 0, 600, 100};
    DrawResultLine(0, canvas, rect, &record, LineMode::Podium, LineEmphasis::Normal, style);
    canvas.DrawText("after", rect, DT_LEFT);
    const RecordedText after = canvas.Texts().back();
    EXPECT_EQ(after.font, callers);
    EXPECT_EQ(after.colour, MakeRgb(1, 2, 3));
    EXPECT_FALSE(after.transparent);
}

// Fails on the n-th text, as a drawing layer running out of memory would.
class CFailingCanvas : public CRecordingCanvas {
public:
    explicit CFailingCanvas(int failAt) : m_failAt(failAt) {}
    void DrawText(std::string_view text, const Rect& rect, unsigned format) override {
        // The counter goes on past the failing call and is compared for equality, so exactly one
        // text fails and the same canvas can draw the next line.
        if (++m_count == m_failAt) {
            throw std::bad_alloc();
        }
        CRecordingCanvas::DrawText(text, rect, format);
    }

private:
    int m_failAt;
    int m_count = 0;
};

// The fourth text throws, so three are recorded. The exception must stop inside DrawResultLine,
// which writes the log entry; the sandbox is created first because the log is read from its path.
TEST_F(DrawResultLineTest, AFailureWhileDrawingTextsIsLoggedAndEndsOnlyThatLine) {
    SettingsSandbox sandbox;
    CFailingCanvas failing(4);
    const FontSpec callers{"Verdana", 12, 400};
    failing.SelectFont(callers);
    const TagList record = Record({{"NUMBER", "1"}});
    Rect first{0, 0, 600, 100};
    DrawResultLine(0, failing, first, &record, LineMode::List, LineEmphasis::Normal, style);
    EXPECT_EQ(failing.Texts().size(), 3u);
    EXPECT_NE(ReadFileText(sandbox.LogPath()).find("App. crashed when drawing list item\n"),
              std::string::npos);

    // Calls 5 to 13 all succeed, adding nine texts to the three already there. The final text then
    // shows that the caller's font survived the interrupted line as well.
    Rect second{0, 100, 600, 200};
    DrawResultLine(1, failing, second, &record, LineMode::List, LineEmphasis::Normal, style);
    EXPECT_EQ(failing.Texts().size(), 12u);
    failing.DrawText("after", second, DT_LEFT);
    EXPECT_EQ(failing.Texts().back().font, callers);
}

} // namespace
