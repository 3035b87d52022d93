// The information screens, the special lists and the results screen, painted on a recording canvas.
#include "display/ScreenPainter.h"

#include <algorithm>
#include <array>
#include <iterator>

#include <gtest/gtest.h>

#include "display/InformationScreens.h"
#include "display/ScreenColours.h"
#include "image/DibImage.h"
#include "image/FlagImages.h"
#include "results/InfoModes.h"
#include "support/FakeClock.h"
#include "support/FrenchLocale.h"
#include "support/GeometryPrinting.h"
#include "support/LanguageScope.h"
#include "support/RecordingCanvas.h"
#include "support/TempFolder.h"
#include "support/TimeZoneScope.h"

namespace {

// Friday 18 December 2026, 14:30:15.250 UTC.
constexpr std::int64_t kNow = 1797604215;

class ScreenPainterTest : public ::testing::Test {
protected:
    // A client whose content area is 1000 x 600 from (5, 3).
    CScreenFrame Frame(int lines = 5) const {
        CScreenFrame frame;
        frame.client = {0, 0, 1015, 606};
        // The second argument is the height kept free at the top, the third the sponsor band's,
        // and the fourth puts that band at the bottom. Here both heights are 0, so the rows share
        // the full 600 pixels.
        frame.layout = ComputeWindowLayout(frame.client, 0, 0, false, lines);
        frame.lines = lines;
        return frame;
    }

    void Paint(int mode, const CScreenFrame& frame) {
        // The content is put together from the fixture's members at each call, so races, title and
        // slots must be set before Paint.
        const CInformationContent content{mode, races, title, slots};
        PaintInformationScreen(canvas, frame, content, style);
    }

    void Fill(std::initializer_list<int> filled) {
        for (int slot : filled) {
            // Each filled slot carries its own index as its number, so the number text in a
            // painted row tells which slot it came from.
            slots[slot].Append("NUMBER", std::to_string(slot));
        }
    }

    // The top of each podium row that was drawn, read from the row bands.
    std::vector<int> DrawnRows(int rowHeight) const {
        std::vector<int> rows;
        for (const RecordedFill& fill : canvas.Fills()) {
            if (fill.colour != kBackgroundColour) {
                // A band starts 2 pixels inside its row and the rows start at y = 3. With rows of
                // 120, a band at 485 gives (485 - 2 - 3) / 120 = row 4. The caller must pass the
                // height that fits the frame's line count, or the rows come out wrong.
                rows.push_back((fill.rect.top - 2 - 3) / rowHeight);
            }
        }
        return rows;
    }

    TimeZoneScope utc{"UTC"};
    FakeClock clock{kNow, 250};
    LanguageScope english{Language::English};
    TempFolder flagFolder;
    CFlagImages flags{flagFolder.Path()};
    C2ndMonConfig config;
    // The style is built from `config` and `flags`, and `flags` from the folder's path, so these
    // members must stay declared in this order.
    CLineStyle style{config, flags, true};
    CRecordingCanvas canvas{96};
    CRaceInformation races;
    std::string title = "[PODIUM+]";
    std::array<TagList, 101> slots;
};

TEST_F(ScreenPainterTest, AllRacesShareTheHeightWithNamesAboveRunningClocks) {
    // Names and times alternate between backslashes. The last name has no time after it and is
    // left out, so three races make six texts. The times were received 5.25 seconds before the
    // clock's now, which turns 01:02:03 into 01:02:08.
    races.Set("10KM\\01:02:03\\5KM\\00:00:00\\MARATHON RELAY 42K\\garbage", CChrono(kNow - 5, 0));
    Paint(INFO_ALL_RACES, Frame());
    const auto texts = canvas.Texts();
    ASSERT_EQ(texts.size(), 6u);
    const struct {
        const char* name;
        const char* clock;
        ColorRef colour;
    } rows[] = {
        {"10KM", "01:02:08", kClockColour},
        {"5KM", "Not yet started", kNotStartedColour},
        {"MARATHON RELAY 42K", "Not yet started", kNotStartedColour},
    };
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(rows[r].name);
        // Three races share 600 pixels, so each gets 200, counted from the content's top at 3.
        // Each race draws its name first and then its clock, hence the indices 2r and 2r + 1.
        const int rowTop = 3 + 200 * r;
        const RecordedText& name = texts[2 * r];
        const RecordedText& time = texts[2 * r + 1];
        EXPECT_EQ(name.text, rows[r].name);
        EXPECT_EQ(name.rect, (Rect{105, rowTop + 10, 905, rowTop + 100}));
        EXPECT_EQ(time.text, rows[r].clock);
        EXPECT_EQ(time.rect, (Rect{105, rowTop + 120, 905, rowTop + 190}));
        EXPECT_EQ(name.colour, rows[r].colour);
        EXPECT_EQ(time.colour, rows[r].colour);
        // Every name is sized by the longest, 18 characters in 800 pixels; the clocks by their band.
        EXPECT_EQ(name.font.pixelHeight, 88);
        EXPECT_EQ(time.font.pixelHeight, 69);
    }
}

TEST_F(ScreenPainterTest, RaceClockRunsOnFromTheReceptionTime) {
    // From 10 seconds before with 900 ms to now with 250 ms is 9.35 seconds. 1:02:03 becomes
    // 01:02:12.35 and shows 12, while 1:02:03.80 becomes 13.15 and shows 13: fractions are added
    // first and cut afterwards. Hours run on past 24. A zero or unreadable time counts as not
    // started, however long ago it came.
    const CChrono received(kNow - 10, 900);
    const CChrono now(kNow, 250);
    const struct {
        const char* time;
        const char* text;
        ColorRef colour;
    } cases[] = {
        {"1:02:03", "01:02:12", kClockColour},         {"1:02:03.80", "01:02:13", kClockColour},
        {"25:00:00", "25:00:09", kClockColour},        {"00:00:00", "Not yet started", kNotStartedColour},
        {"abc", "Not yet started", kNotStartedColour}, {"", "Not yet started", kNotStartedColour},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        const RaceClock race = ComputeRaceClock(c.time, received, now);
        EXPECT_EQ(race.text, c.text);
        EXPECT_EQ(race.colour, c.colour);
    }
    LanguageScope french(Language::French);
    // The accented letters are single Latin-1 bytes. The literal is split because the following
    // "e" is a hexadecimal digit and would be read as part of the escape.
    EXPECT_EQ(ComputeRaceClock("0", received, now).text, "Non d\xE9marr\xE9"
                                                         "e");
}

TEST_F(ScreenPainterTest, OneRaceFillsTheScreenAndAMissingRaceSaysSo) {
    // The reception time equals the fake clock's now, so nothing is added and the clocks show the
    // times as they were sent.
    races.Set("10KM\\01:02:03\\5KM\\00:10:00", CChrono(kNow, 250));
    // The offset from INFO_RACE_BASE is the race's index from 0, so + 1 is the second race and + 2
    // is one past the end.
    Paint(INFO_RACE_BASE + 1, Frame());
    auto texts = canvas.Texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "5KM");
    EXPECT_EQ(texts[0].rect, (Rect{105, 3, 905, 203}));
    EXPECT_EQ(texts[1].text, "00:10:00");
    // The name has the upper third of the 600 pixels, 3 to 203, and the clock the other two
    // thirds, down to 603.
    EXPECT_EQ(texts[1].rect, (Rect{105, 203, 905, 603}));

    canvas.Clear();
    Paint(INFO_RACE_BASE + 2, Frame());
    texts = canvas.Texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "No race");
    EXPECT_EQ(texts[0].colour, kDefaultTextColour);
    // A missing race still draws its clock text, only empty, so the count of texts is the same as
    // for a race that exists.
    EXPECT_EQ(texts[1].text, "");
}

TEST_F(ScreenPainterTest, DateAboveTimeOfDay) {
    Paint(INFO_DATE_TIME, Frame());
    const auto texts = canvas.Texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, LocalDateText(kNow));
    // The date and the time of day use the full content width, 5 to 1005, unlike the race texts,
    // which keep 100 pixels free on either side.
    EXPECT_EQ(texts[0].rect, (Rect{5, 3, 1005, 203}));
    EXPECT_EQ(texts[1].text, "14:30:15");
    EXPECT_EQ(texts[1].rect, (Rect{5, 203, 1005, 603}));
    EXPECT_EQ(texts[0].colour, kClockColour);
    EXPECT_EQ(texts[1].colour, kClockColour);
}

TEST(LocalDateTextTest, NamesTheMonthInTheUsersLanguage) {
    TimeZoneScope utc("UTC");
    {
        // LC_ALL overrides LC_TIME, so this setting lives in its own block and is gone before the
        // French part starts.
        EnvironmentScope all("LC_ALL", "C");
        EXPECT_EQ(LocalDateText(kNow), "18 December 2026");
    }
    const std::string locales = FrenchLocaleFolder();
    if (locales.empty()) {
        // The skip returns from the test here, after the English date has already been checked.
        GTEST_SKIP() << "no French locale can be built here";
    }
    const LeakCheckPause pause;
    EnvironmentScope path("LOCPATH", locales);
    // An empty LC_ALL counts as not set and lets LC_TIME below decide; a value inherited from the
    // environment would win over it.
    EnvironmentScope all("LC_ALL", "");
    EnvironmentScope time("LC_TIME", "fr_FR.UTF-8");
    // The locale is a UTF-8 one, yet the text comes back with the accent as one Latin-1 byte, the
    // form the painted texts have.
    EXPECT_EQ(LocalDateText(kNow), "18 d\xE9"
                                   "cembre 2026");
}

TEST_F(ScreenPainterTest, PodiumPutsEachSlotInTheRowOfItsNumber) {
    // Slot 1 is empty and leaves its row blank, as the rows do not close up. Slot 6 needs a
    // seventh row, so it appears with ten lines of 60 pixels but not with five of 120.
    Fill({0, 2, 6});
    title = "[PODIUM]";
    Paint(INFO_PODIUM, Frame(5));
    EXPECT_EQ(DrawnRows(120), (std::vector<int>{0, 2}));
    canvas.Clear();
    Paint(INFO_PODIUM, Frame(10));
    EXPECT_EQ(DrawnRows(60), (std::vector<int>{0, 2, 6}));
}

TEST_F(ScreenPainterTest, PodiumPlusHighlightsTheNewestEntryInTheLastRow) {
    Fill({0, 1, 2});
    Paint(INFO_PODIUM, Frame(5));
    // Slots 0 and 1 keep their own rows, while slot 2, the last one filled, moves to row 4, the
    // bottom one of five.
    EXPECT_EQ(DrawnRows(120), (std::vector<int>{0, 1, 4}));
    const auto fills = canvas.Fills();
    ASSERT_EQ(fills.size(), 4u);
    // Row 4 spans 3 + 480 = 483 to 603, and the band lies 2 pixels inside it on each side. One of
    // the four fills is background; the other three are bands.
    EXPECT_EQ(fills[3].rect, (Rect{7, 485, 1003, 601}));
    EXPECT_EQ(fills[3].colour, MakeRgb(48, 48, 48));
    const auto texts = canvas.Texts();
    // A row draws nine texts and the number is the one at index 7, so 18 skips the two rows above.
    // A new column would move these indices.
    EXPECT_EQ(texts[7 + 18].text, "2");

    canvas.Clear();
    // With no slot filled there is no newest entry, so the last row must not be highlighted
    // either.
    slots = {};
    Paint(INFO_PODIUM, Frame(5));
    EXPECT_TRUE(DrawnRows(120).empty());
}

TEST_F(ScreenPainterTest, StayersArePackedFromTheTop) {
    // Four slots are filled but there are three lines. The first three filled slots take the rows
    // without gaps, and slot 9 is left out.
    Fill({1, 4, 7, 9});
    title = "[STAYERS]";
    Paint(INFO_PODIUM, Frame(3));
    EXPECT_EQ(DrawnRows(200), (std::vector<int>{0, 1, 2}));
    const auto texts = canvas.Texts();
    EXPECT_EQ(texts[7].text, "1");
    EXPECT_EQ(texts[9 + 7].text, "4");
    EXPECT_EQ(texts[18 + 7].text, "7");
}

TEST_F(ScreenPainterTest, ResultListDrawsWholeRowsFromTheTopWithTheItemsParity) {
    CScreenFrame frame;
    frame.client = {0, 0, 800, 330};
    frame.layout = ComputeWindowLayout(frame.client, 30, 0, false, 3);
    TagList man;
    man.Append("SEX", "M");
    // There are four items for three rows, so the last is not drawn. The null item still gets a
    // band, in the colour expected for fills[1].
    const TagList* items[] = {&man, nullptr, &man, &man};
    // The 7 is the number of the first item shown. Shading follows the item's number and not its
    // row: item 7 is odd and gets blue 48, where item 0 in the next test gets 72, so a row keeps
    // its shade when the list scrolls.
    PaintResultsScreen(canvas, frame, items, 7, style);
    std::vector<RecordedFill> fills;
    std::ranges::copy_if(canvas.Fills(), std::back_inserter(fills),
                         [](const RecordedFill& fill) { return fill.colour != kBackgroundColour; });
    ASSERT_EQ(fills.size(), 3u);
    EXPECT_EQ(fills[0].rect, (Rect{5, 33, 793, 127}));
    EXPECT_EQ(fills[0].colour, MakeRgb(0, 0, 48));
    EXPECT_EQ(fills[1].colour, MakeRgb(40, 40, 0));
    // With 30 pixels kept at the top, 300 remain for three rows of 100. Row 2 starts at 230 and
    // its band is 3 pixels inside, 233 to 327.
    EXPECT_EQ(fills[2].rect, (Rect{5, 233, 793, 327}));
    EXPECT_EQ(fills[2].colour, MakeRgb(0, 0, 48));
}

TEST_F(ScreenPainterTest, ResultsScreenPaintsEveryPixelOnceWithBackgroundAroundTheBands) {
    CScreenFrame frame;
    frame.client = {0, 0, 800, 400};
    // The 51 gives a sponsor band of 50 pixels, so the rows share 400 - 50 - 30 = 320 pixels, 106
    // each. No picture is set, and the band's area must still be filled with background.
    frame.layout = ComputeWindowLayout(frame.client, 30, 51, true, 3);
    TagList man;
    man.Append("SEX", "M");
    const TagList* items[] = {&man, &man};
    PaintResultsScreen(canvas, frame, items, 0, style);
    std::vector<int> painted(800 * 400, 0);
    std::vector<ColorRef> colour(800 * 400, 0);
    for (const RecordedFill& fill : canvas.Fills()) {
        for (int y = fill.rect.top; y < fill.rect.bottom; ++y) {
            for (int x = fill.rect.left; x < fill.rect.right; ++x) {
                // Counting the fills per pixel finds both faults: 0 is a hole that keeps old
                // content, and 2 or more is an overlap that would flicker on a real window.
                ++painted[y * 800 + x];
                colour[y * 800 + x] = fill.colour;
            }
        }
    }
    EXPECT_EQ(std::count(painted.begin(), painted.end(), 1), 800 * 400);
    // Rows of 106 from y = 30: the first band, the gap below it, the empty third row.
    EXPECT_EQ(colour[35 * 800 + 400], MakeRgb(0, 0, 72));
    EXPECT_EQ(colour[134 * 800 + 400], kBackgroundColour);
    EXPECT_EQ(colour[250 * 800 + 400], kBackgroundColour);
    // The bands end at x = 793, so the strip to the right of them has to be background, even at
    // the height of a row that has a band.
    EXPECT_EQ(colour[50 * 800 + 795], kBackgroundColour);
}

TEST_F(ScreenPainterTest, SponsorBandIsShadedOnTheResultsScreenOnly) {
    CScreenFrame frame;
    frame.client = {0, 0, 1000, 700};
    frame.layout = ComputeWindowLayout(frame.client, 0, 101, true, 5);
    PaintSponsorBand(canvas, frame, INFO_RESULTS);
    // Without a picture the band painter makes no call at all, not even a background fill.
    EXPECT_TRUE(canvas.Calls().empty());

    frame.sponsorImage = std::make_shared<const DibImage>(*DibImage::Create({400, 50, 24, 0, 0}));
    PaintSponsorBand(canvas, frame, INFO_RESULTS);
    ASSERT_EQ(canvas.Gradients().size(), 2u);
    // The shading is two gradients, and the first covers the upper half of the 100 pixel band.
    EXPECT_EQ(canvas.Gradients()[0].rect, (Rect{0, 600, 1000, 650}));
    ASSERT_EQ(canvas.Images().size(), 1u);
    // The 400 x 50 picture is enlarged to the band's height, a factor of 2, which makes it 800
    // wide; the 200 pixels left over are split evenly, so it starts at 100.
    EXPECT_EQ(canvas.Images()[0].destination, (Rect{100, 600, 900, 700}));

    canvas.Clear();
    PaintSponsorBand(canvas, frame, INFO_DATE_TIME);
    EXPECT_TRUE(canvas.Gradients().empty());
    ASSERT_EQ(canvas.Fills().size(), 1u);
    EXPECT_EQ(canvas.Fills()[0].colour, kBackgroundColour);
    EXPECT_EQ(canvas.Images().size(), 1u);
}

TEST_F(ScreenPainterTest, InformationScreensLeaveTheBandToTheSponsorPictureOnly) {
    races.Set("10KM\\01:02:03", CChrono(kNow, 250));
    CScreenFrame frame = Frame();
    frame.layout = ComputeWindowLayout(frame.client, 0, 101, false, 5);
    // The flag must agree with the layout above, which was computed with the band at the top.
    frame.sponsorBottom = false;
    Paint(INFO_RACE_BASE, frame);
    // With no picture the race name starts at 3, as if the layout had no band. Once a picture is
    // set, the content moves below the 100 pixel band and starts at 103.
    EXPECT_EQ(canvas.Texts()[0].rect.top, 3);
    frame.sponsorImage = std::make_shared<const DibImage>(*DibImage::Create({400, 50, 24, 0, 0}));
    // Without this the first text would still be the one from the painting before.
    canvas.Clear();
    Paint(INFO_RACE_BASE, frame);
    EXPECT_EQ(canvas.Texts()[0].rect.top, 103);
}

} // namespace
