// The display window painted for real offscreen: bands, sponsor pictures, races and the stale mark.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTimer>

#include "display/LinePainter.h"
#include "display/ScreenColours.h"
#include "feed/FeedGenerator.h"
#include "intake/WindowMessages.h"
#include "results/InfoModes.h"
#include "support/DisplayWindowFixture.h"
#include "support/FakeClock.h"
#include "support/ImageFixtures.h"
#include "support/QtWait.h"
#include "support/ResultRecords.h"
#include "ui/QtConversions.h"

namespace {

// Expected colours are ColorRef values while QImage::pixelColor gives a QColor. The QColor built
// here has full alpha, so it equals only an opaque pixel.
QColor Rgb(ColorRef colour) {
    return QColor(RedOf(colour), GreenOf(colour), BlueOf(colour));
}

// Paints the window as the screen shows it and keeps the picture for a person to look at.
class DisplayPaintTest : public DisplayWindowFixture {
protected:
    // The configuration prepared here is not applied yet: each test makes its own changes to the
    // copy first and then hands it to ApplyDisplayConfig.
    void SetUp() override {
        const std::string sponsor = Picture("sponsor.jpg", {200, 30, 30});
        window = MakeWindow();
        config = window->AppliedConfig();
        // Only the number, small and centred, so the band's own colour shows at its edges.
        for (CPositionStyle& position : config.m_positions) {
            // An empty format in each position, set before the centre one gets its text. The other
            // way round, this loop would wipe the centre text too.
            position = {"", 10, MakeRgb(255, 255, 255)};
        }
        config.Position(LinePosition::CenterCenter) = {"$$NUMBER $$LASTNAME", 20, MakeRgb(255, 215, 0)};
        config.m_lines = 5;
        config.m_sponsorHeight = 61;
        config.m_sponsorFile = sponsor;
        window->show();
    }

    // One flat colour stays the same however the picture is scaled, so a single pixel in the
    // middle of the band can prove which picture is shown. Each picture needs its own name, since
    // the same name gives the same path and overwrites the file.
    std::string Picture(const char* name, const fixtures::Bytes& colour) {
        const std::string path = sandbox.Folder().File(name);
        fixtures::WriteFile(path, fixtures::JpegBytes(fixtures::Samples::Filled(64, 16, colour)));
        return path;
    }

    // Renders the widget into an image, so the checks need no visible screen. A name used again
    // overwrites the earlier file: of all the steps of the alternation test only the last stays on
    // disk.
    QImage Grab(const char* name) {
        const QImage image = window->grab().toImage();
        const QString folder = QString::fromStdString(::testing::TempDir()) + "/brevane-window";
        QDir().mkpath(folder);
        image.save(folder + "/" + name + ".png");
        return image;
    }

    // The numbers run from 100 and the seconds from 00, one digit each, so count must stay at 10
    // or less: an i of 10 would give the time 0:41:010.
    void Feed(int count) {
        for (int i = 0; i < count; ++i) {
            window->State().AddTagList(MakeResult(100 + i, "0:41:0" + std::to_string(i)));
        }
    }

    std::unique_ptr<CDlg2ndMon> window;
    // A copy of the window's settings. Changing it has no effect on the picture until it is
    // applied.
    C2ndMonConfig config;
};

TEST_F(DisplayPaintTest, LinesSitBelowATopSponsorBand) {
    config.m_bSponsorBottom = 0;
    window->ApplyDisplayConfig(config);
    Feed(3);
    const QImage image = Grab("sponsor-top");
    const CWindowLayout& layout = window->Layout();
    const int band = layout.sponsorRect.top;
    // Positions are window coordinates, so the handle's height comes before the first painted
    // band.
    EXPECT_EQ(band, window->HandleHeight());
    EXPECT_EQ(layout.listRect.top, band + 61);

    // The band: darker at its edges, the base blue at its middle, the picture in its centre.
    EXPECT_EQ(image.pixelColor(2, band), Rgb(MakeRgb(0, 0, 44)));
    // Column 2 is far enough from the centred picture to show the band itself; the centre column
    // below shows the picture.
    EXPECT_EQ(image.pixelColor(2, (layout.sponsorRect.top + layout.sponsorRect.bottom) / 2).blue(), 64);
    EXPECT_EQ(image.pixelColor(image.width() / 2, band + 30), QColor(200, 30, 30));

    // Rows alternate their band colour from the first item; the gap between rows is background.
    const int height = layout.lineHeight;
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        const int top = layout.listRect.top + row * height;
        // Column 8 is left of the centred text. Four pixels down is inside the band, while one
        // pixel down is still the gap: rows 0 and 2 give 72, row 1 gives 48.
        EXPECT_EQ(image.pixelColor(8, top + 4),
                  Rgb(row % 2 == 0 ? MakeRgb(72, 72, 72) : MakeRgb(48, 48, 48)));
        EXPECT_EQ(image.pixelColor(8, top + 1), Rgb(kBackgroundColour));
    }
    // No fourth item: the rest of the list is background.
    EXPECT_EQ(image.pixelColor(8, layout.listRect.top + 3 * height + 4), Rgb(kBackgroundColour));
}

TEST_F(DisplayPaintTest, TwoSponsorPicturesAlternateAtTheirPeriod) {
    // The fake clock stands at tick 1000 before the settings are applied, because the first timer
    // interval is worked out from the current tick.
    FakeClock clock(1797604215, 0, 1000);
    // The picture from SetUp stays first in turn; this list holds those that follow it.
    config.m_sponsorMoreFiles = {Picture("second.jpg", {30, 200, 30})};
    config.m_sponsorSeconds = 3;
    window->ApplyDisplayConfig(config);
    Feed(2);
    // The band is repainted when the next picture is due: 2 s from tick 1000.
    const QTimer* switchTimer = window->findChild<QTimer*>("timer8460");
    ASSERT_NE(switchTimer, nullptr);
    EXPECT_TRUE(switchTimer->isActive());
    // With a period of 3000 ms the next switch falls on tick 3000, so from tick 1000 there are
    // 2000 ms left, not a whole period.
    EXPECT_EQ(switchTimer->interval(), 2000);

    const QPoint middle(window->width() / 2, window->Layout().sponsorRect.top + 30);
    const struct {
        std::int64_t tickMs;
        QColor colour;
    } steps[] = {
        {1000, QColor(200, 30, 30)}, {2999, QColor(200, 30, 30)}, {3000, QColor(30, 200, 30)},
        {5999, QColor(30, 200, 30)}, {6000, QColor(200, 30, 30)}, {9000, QColor(30, 200, 30)},
    };
    // The expected colours follow (tick / 3000) % 2: 2999 gives 0, the first picture; 3000 and
    // 5999 give 1, the second; 6000 gives 0 again and 9000 gives 1.
    std::int64_t tick = 1000;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.tickMs);
        // The table holds absolute ticks but the clock moves by differences, so the last tick is
        // remembered. The first step advances by 0.
        clock.Advance(step.tickMs - tick);
        tick = step.tickMs;
        EXPECT_EQ(Grab("sponsor-turn").pixelColor(middle), step.colour);
    }
    // The lines stay as they were whichever picture shows.
    EXPECT_EQ(window->State().Results().Count(), 2);

    // One picture again: nothing more to switch.
    config.m_sponsorMoreFiles.clear();
    window->ApplyDisplayConfig(config);
    EXPECT_FALSE(switchTimer->isActive());
}

TEST_F(DisplayPaintTest, ACorrectedLineIsRepaintedWithItsNewTime) {
    window->ApplyDisplayConfig(config);
    Feed(2);
    const CWindowLayout& layout = window->Layout();
    // Measured before the format changes below. That change leaves the number of lines and the
    // sponsor height alone, so the rectangle still covers the first line.
    const QRect firstLine(0, layout.listRect.top, window->width(), layout.lineHeight);
    // The format from SetUp shows no time, so with it a corrected time would leave the pixels
    // unchanged.
    config.Position(LinePosition::CenterCenter).m_format = "$$NUMBER $$TIME";
    window->ApplyDisplayConfig(config);
    const QImage before = Grab("before-correction").copy(firstLine);
    // Number 100 is already in the list with 0:41:00. The new record takes its place instead of
    // adding a line, which is why the count stays at 2.
    window->State().HandleTagList(MakeResult(100, "0:39:59"), 1);
    const QImage after = Grab("after-correction").copy(firstLine);
    EXPECT_NE(before, after);
    EXPECT_EQ(window->State().Results().Count(), 2);
}

TEST_F(DisplayPaintTest, ABottomSponsorBandLeavesTheListAtTheTop) {
    config.m_bSponsorBottom = 1;
    window->ApplyDisplayConfig(config);
    Feed(7);
    const QImage image = Grab("sponsor-bottom");
    const CWindowLayout& layout = window->Layout();
    EXPECT_EQ(layout.listRect.top, window->HandleHeight());
    // With a sponsor height of 61 the band begins 60 rows above the lower edge; the last row has
    // the dark edge colour and the picture is read halfway, 30 rows up.
    EXPECT_EQ(layout.sponsorRect.top, window->height() - 60);
    EXPECT_EQ(image.pixelColor(2, window->height() - 1).blue(), 44);
    EXPECT_EQ(image.pixelColor(image.width() / 2, window->height() - 30), QColor(200, 30, 30));
    // Seven items on five lines: the newest five are shown, item 2 (even) first.
    EXPECT_EQ(window->State().Results().TopIndex(), 2);
    EXPECT_EQ(image.pixelColor(8, layout.listRect.top + 4), Rgb(MakeRgb(72, 72, 72)));
    EXPECT_EQ(image.pixelColor(8, layout.listRect.top + layout.lineHeight + 4), Rgb(MakeRgb(48, 48, 48)));
}

} // namespace

namespace {

// The generated race fed through the window's queued entry points, as the connection delivers it.
class LiveRacePaintTest : public DisplayWindowFixture {};

TEST_F(LiveRacePaintTest, AFedRaceShowsItsNewestLinesOnTheirBands) {
    auto window = MakeWindow();
    window->show();
    window->resize(1280, 720);
    for (const FeedLine& line : GenerateLiveRace(7)) {
        // The limit is 900,000 ms of race time. Leaving the loop at the first later line relies on
        // the feed being in time order.
        if (line.atMs > 15 * 60 * 1000) {
            break;
        }
        const bool info = line.text.starts_with("NFO");
        // A queued call stores a copy of its argument and runs only when events are processed.
        // Calls to one receiver keep their order, so information and result lines arrive as they
        // were generated.
        QMetaObject::invokeMethod(window.get(), info ? "OnInfoLine" : "OnResultLine", Qt::QueuedConnection,
                                  Q_ARG(QByteArray, QByteArray::fromStdString(line.text)));
    }
    QApplication::processEvents();
    const CResultList& results = window->State().Results();
    // More than five items means the list has scrolled and all five rows are filled, so the row
    // loop below never asks for an item that is not there.
    ASSERT_GT(results.Count(), 5);
    EXPECT_EQ(results.TopIndex(), results.Count() - 5);

    const QImage image = window->grab().toImage();
    image.save(QString::fromStdString(::testing::TempDir()) + "/brevane-window/live-race.png");
    const CWindowLayout& layout = window->Layout();
    for (int row = 0; row < 5; ++row) {
        SCOPED_TRACE(row);
        const int index = results.TopIndex() + row;
        // The expected colour depends on the item as well as its index, so it is computed for each
        // row instead of being written down as two fixed values.
        const ColorRef band = BandColour(index, results.Item(index), LineEmphasis::Normal, true);
        EXPECT_EQ(image.pixelColor(6, layout.listRect.top + row * layout.lineHeight + 4), Rgb(band));
    }
}

} // namespace

namespace {

class InformationScreenPaintTest : public DisplayWindowFixture {
protected:
    // Only exact matches count, so the blended edges of smoothed letters are left out. The whole
    // image is searched, which makes the result independent of where the text stands.
    static int CountPixels(const QImage& image, const QColor& colour) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                count += image.pixelColor(x, y) == colour ? 1 : 0;
            }
        }
        return count;
    }
};

TEST_F(InformationScreenPaintTest, AMissingRaceShowsNoRaceThenAllRacesAtTheNextRefresh) {
    auto window = MakeWindow();
    window->show();
    // Two races, one at 12:30 and one still at zero. The doubled backslash matters: a single one
    // before 00 would be read as an octal escape and put a null character in the text.
    window->OnInfoLine("NFO:8 10KM\\00:12:30\\5KM\\00:00:00");
    // Races are numbered from INFO_RACE_BASE, so with two of them only offsets 0 and 1 exist and 5
    // points at none.
    window->State().SetInfoMode(INFO_RACE_BASE + 5);
    QImage image = window->grab().toImage();
    EXPECT_EQ(CountPixels(image, Rgb(kClockColour)), 0) << "no race, no clock";
    // The test does not change the mode itself; it only lets events run until the window has done
    // so.
    EXPECT_TRUE(WaitForEvents([&] { return window->State().InfoMode() == INFO_ALL_RACES; }));

    image = window->grab().toImage();
    image.save(QString::fromStdString(::testing::TempDir()) + "/brevane-window/all-races.png");
    // The running race's clock in yellow, the other race as not started in magenta.
    EXPECT_GT(CountPixels(image, Rgb(kClockColour)), 100);
    EXPECT_GT(CountPixels(image, Rgb(kNotStartedColour)), 100);
}

} // namespace

namespace {

// The stale mark on the real window, its clock a fake one.
class StaleMarkPaintTest : public DisplayWindowFixture {
protected:
    void SetUp() override {
        window = MakeWindow();
        window->show();
        C2ndMonConfig config = window->AppliedConfig();
        config.m_bStaleMark = 1;
        config.m_staleMinutes = 2;
        window->ApplyDisplayConfig(config);
        window->State().OnConnectionState(CONNECTION_CONNECTED);
        // This line arrives at tick 1000, and the silence is counted from there.
        window->OnResultLine(QByteArray::fromStdString(ResultLine(42, "00:31:40")));
    }

    // How many pixels of the strip have the mark's square colour.
    int SquarePixels(const QImage& image, const QColor& square) const {
        const Rect& strip = window->Layout().staleRect;
        int count = 0;
        // Right and bottom are exclusive, so an empty strip gives 0 without reading a pixel.
        for (int y = strip.top; y < strip.bottom; ++y) {
            for (int x = strip.left; x < strip.right; ++x) {
                count += image.pixelColor(x, y) == square ? 1 : 0;
            }
        }
        return count;
    }

    QImage Lines(const QImage& image) const { return image.copy(ToQRect(window->Layout().listRect)); }

    // Kept for a person to look at.
    static void Keep(const QImage& image, const char* name) {
        const QString folder = QString::fromStdString(::testing::TempDir()) + "/brevane-window";
        QDir().mkpath(folder);
        image.save(folder + "/" + name + ".png");
    }

    const QColor kSilentSquare{150, 120, 40};
    const QColor kLostSquare{200, 70, 40};
    // Declared before the window, so it is destroyed after it and the window never outlives its
    // clock.
    FakeClock clock{1797604215, 0, 1000};
    std::unique_ptr<CDlg2ndMon> window;
};

TEST_F(StaleMarkPaintTest, ASilentLinkIsMarkedAfterItsTimeAndTheNextLineClearsIt) {
    // Without a strip SquarePixels would return 0 and the checks for no mark would pass without
    // showing anything.
    ASSERT_GT(window->Layout().staleRect.Height(), 0);
    const QTimer* linkTimer = window->findChild<QTimer*>("timer8461");
    ASSERT_NE(linkTimer, nullptr);
    EXPECT_TRUE(linkTimer->isActive());
    EXPECT_EQ(linkTimer->interval(), 1000);
    const QImage live = window->grab().toImage();
    EXPECT_EQ(SquarePixels(live, kSilentSquare), 0);

    // Two minutes without a line are not yet too long; a millisecond more is, at the next tick.
    clock.Advance(2 * 60'000);
    // Called by hand, since advancing the fake clock does not make the real one-second timer fire.
    // The silence is exactly 120,000 ms here and 120,001 at the next call.
    window->State().OnLinkTimer();
    EXPECT_EQ(SquarePixels(window->grab().toImage(), kSilentSquare), 0);
    clock.Advance(1);
    window->State().OnLinkTimer();
    const QImage silent = window->grab().toImage();
    Keep(silent, "stale-silent");
    EXPECT_GT(SquarePixels(silent, kSilentSquare), 4);
    // The mark has a strip of its own: the results look exactly as they did.
    EXPECT_EQ(Lines(silent), Lines(live));

    // No timer call follows: the arriving line has to remove the mark by itself.
    window->OnResultLine(QByteArray::fromStdString(ResultLine(43, "00:31:50")));
    EXPECT_EQ(SquarePixels(window->grab().toImage(), kSilentSquare), 0);
}

TEST_F(StaleMarkPaintTest, ALostLinkIsMarkedAtOnce) {
    // Neither the clock nor the link timer moves in this test, so the mark can come only from the
    // change of state.
    window->State().OnConnectionState(CONNECTION_NOT_CONNECTED);
    const QImage lost = window->grab().toImage();
    Keep(lost, "stale-lost");
    EXPECT_GT(SquarePixels(lost, kLostSquare), 4);
    EXPECT_EQ(SquarePixels(lost, kSilentSquare), 0);

    window->State().OnConnectionState(CONNECTION_CONNECTED);
    EXPECT_EQ(SquarePixels(window->grab().toImage(), kLostSquare), 0);
}

TEST_F(StaleMarkPaintTest, WithoutTheOptionThereIsNoStripAndNoMark) {
    C2ndMonConfig config = window->AppliedConfig();
    config.m_bStaleMark = 0;
    window->ApplyDisplayConfig(config);
    window->State().OnConnectionState(CONNECTION_NOT_CONNECTED);
    EXPECT_EQ(window->Layout().staleRect, Rect{});
    const QImage image = window->grab().toImage();
    // SquarePixels looks only inside the strip, which is empty now and would give 0 whatever was
    // painted, so the whole window is searched.
    int marked = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            marked += image.pixelColor(x, y) == kLostSquare ? 1 : 0;
        }
    }
    EXPECT_EQ(marked, 0);
}

} // namespace
