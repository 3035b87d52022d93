// The view set with real configuration files: which views there are, their sponsor turns, when due.
#include "display/ViewSet.h"

#include <cstdio>

#include <gtest/gtest.h>

#include "display/FontFace.h"
#include "display/ScreenColours.h"
#include "image/DibImage.h"
#include "results/DisplayState.h"
#include "results/InfoModes.h"
#include "support/DrawListReader.h"
#include "support/FakeClock.h"
#include "support/FixedTextMetrics.h"
#include "support/ImageFixtures.h"
#include "support/RecordingDisplayHost.h"
#include "support/ResultRecords.h"
#include "support/SettingsSandbox.h"
#include "support/StateParts.h"
#include "support/TempFolder.h"

namespace {

constexpr ColorRef kRed = MakeRgb(200, 30, 30);
constexpr ColorRef kGreen = MakeRgb(30, 200, 30);
constexpr ColorRef kBlue = MakeRgb(30, 30, 200);
// What a view without a sponsor picture shows where the band would be.
constexpr ColorRef kNoPicture = 1;

// Each face counts as present, so the drawings do not depend on the fonts of the machine that runs
// the tests.
class EveryFont : public IFontCatalogue {
public:
    bool IsFaceAvailable(std::string_view) const override { return true; }
};

CViewRequest Lines(int lines) {
    CViewRequest request;
    request.lines = lines;
    return request;
}

CViewRequest Sized(int width, int height) {
    CViewRequest request;
    request.width = width;
    request.height = height;
    return request;
}

// Seven results on the window's state; sponsor pictures of one colour each, as real JPEG files.
class ViewSetTest : public ::testing::Test {
protected:
    // The seven results have different times, 00:40:11 to 00:40:17. Tests that count rows rely on
    // there being seven: a layout with more lines than that still shows 7.
    ViewSetTest() {
        state.SetLines(windowConfig.m_lines);
        for (int bib = 1; bib <= 7; ++bib) {
            state.OnResultLine(ResultLine(bib, "00:40:1" + std::to_string(bib)));
        }
    }

    std::string Picture(const std::string& name, ColorRef colour) {
        const std::string path = pictures.File(name);
        const fixtures::Bytes pixel{static_cast<std::uint8_t>(RedOf(colour)),
                                    static_cast<std::uint8_t>(GreenOf(colour)),
                                    static_cast<std::uint8_t>(BlueOf(colour))};
        fixtures::WriteFile(path, fixtures::JpegBytes(fixtures::Samples::Filled(48, 16, pixel)));
        return path;
    }

    // A .mon file of the configuration folder with that many lines and those sponsor pictures.
    void WriteMon(const std::string& name, int lines, const std::vector<std::string>& sponsors = {}) {
        C2ndMonConfig config;
        config.m_lines = lines;
        config.m_sponsorHeight = 50;
        // The configuration keeps the first picture in one field and the rest in a list, so the
        // names are split here; their order is the order of the turns.
        if (!sponsors.empty()) {
            config.m_sponsorFile = sponsors.front();
            config.m_sponsorMoreFiles.assign(sponsors.begin() + 1, sponsors.end());
        }
        config.m_sponsorSeconds = 4;
        config.SaveDisplayConfig(sandbox.Folder().File(name + ".mon"));
    }

    CWindowShown Window() { return {state, windowConfig, windowSponsors, true}; }

    DecodedDrawList Drawing(const CViewSet::CView& view) const {
        // A message that cannot be read becomes an empty drawing, with no rows and no picture, so
        // the test fails on its expectation instead of on a missing value.
        return DrawListReader(view.Message()).Read().value_or(DecodedDrawList{});
    }

    // The colour of the sponsor picture the view's drawing shows.
    ColorRef SponsorColour(const CViewSet::CView& view) const {
        const DecodedDrawList drawing = Drawing(view);
        // A drawing names its pictures by identifier, and the pixels come from the set's
        // resources. The first image is taken as the sponsor's, which holds while the results
        // drawn here bring no images of their own.
        if (drawing.images.empty()) {
            return kNoPicture;
        }
        const std::shared_ptr<const DibImage> image = set.Resources().Image(drawing.images.front().picture);
        return image ? image->PixelAt(0, 0) : kNoPicture;
    }

    // The result rows the drawing shows: its bands.
    int Rows(const CViewSet::CView& view) const {
        int rows = 0;
        for (const DecodedFill& fill : Drawing(view).fills) {
            // A result row has one band in a colour other than the background, so counting those
            // fills counts the rows.
            rows += fill.colour != kBackgroundColour ? 1 : 0;
        }
        return rows;
    }

    SettingsSandbox sandbox;
    TempFolder pictures;
    // The last value is where the monotonic clock starts, 1000 ms. The sponsor turns count from 0,
    // so the first turn of 4 seconds ends after 3000 ms more and not after 4000.
    FakeClock clock{1797604215, 0, 1000};
    RecordingDisplayHost host;
    StateParts parts;
    CDisplayState state{host, parts};
    C2ndMonConfig windowConfig = [] {
        C2ndMonConfig config;
        config.m_sponsorHeight = 50;
        return config;
    }();
    CSponsorPictures windowSponsors;
    FixedTextMetrics metrics;
    EveryFont fonts;
    // The 3 is the number of views the set has room for. The set is built from the members above,
    // so it stays declared after them.
    CViewSet set{metrics, fonts, sandbox.Folder().Path(), 3, sandbox.Folder().Path()};
};

TEST_F(ViewSetTest, AViewAsTheWindowShowsTheWindowsPictureInItsTurnSkipsIncluded) {
    windowSponsors.Apply({Picture("a.jpg", kRed), Picture("b.jpg", kGreen), Picture("c.jpg", kBlue)}, 4);
    CViewSet::CView& view = set.For({});
    const struct {
        // The ticks reached are 1000, 3999, 4000, 5000, 8999 and 9000. The skip at 5000 starts a
        // full turn for blue, which therefore ends at 9000.
        std::int64_t advanceMs;
        bool skip;
        ColorRef colour;
    } steps[] = {
        {0, false, kRed},    {2999, false, kRed},  {1, false, kGreen},
        {1000, true, kBlue}, {3999, false, kBlue}, {1, false, kRed},
    };
    for (const auto& step : steps) {
        clock.Advance(step.advanceMs);
        if (step.skip) {
            // The skip is made on the window's pictures only; the view follows because it draws
            // whatever those show at the moment.
            windowSponsors.Skip(MonotonicMs());
        }
        set.Draw(view, Window());
        EXPECT_EQ(SponsorColour(view), step.colour) << "at " << MonotonicMs();
    }
}

TEST_F(ViewSetTest, AConfigurationFileTurnsItsOwnPicturesUntilAReleaseThatLastsUntilItNamesOthers) {
    const std::string red = Picture("red.jpg", kRed);
    const std::string green = Picture("green.jpg", kGreen);
    WriteMon("hall", 5, {red, green});
    CViewSet::CView& view = set.For({.config = "hall"});
    EXPECT_TRUE(set.Draw(view, Window()));
    EXPECT_EQ(SponsorColour(view), kRed);
    // This takes the clock from 1000 to 4000, the end of the first turn of 4 seconds.
    clock.Advance(3000);
    EXPECT_TRUE(set.Draw(view, Window()));
    EXPECT_EQ(SponsorColour(view), kGreen) << "the turn runs on the clock, as the window's";

    state.ReleaseDisplayContent();
    set.Draw(view, Window());
    EXPECT_EQ(SponsorColour(view), kNoPicture);
    // The line count goes from 5 to 6 so that the file really differs and is read again, while the
    // picture names stay the same. The clock must then pass the check period, or Draw would not
    // look at the file.
    WriteMon("hall", 6, {red, green});
    clock.Advance(CViewSet::kConfigCheckMs);
    set.Draw(view, Window());
    EXPECT_EQ(SponsorColour(view), kNoPicture) << "the same pictures stay released";
    // A different picture name ends the release, just as a new list of names does for the window's
    // own pictures.
    WriteMon("hall", 6, {Picture("blue.jpg", kBlue)});
    clock.Advance(CViewSet::kConfigCheckMs);
    set.Draw(view, Window());
    EXPECT_EQ(SponsorColour(view), kBlue);
}

TEST_F(ViewSetTest, AConfigurationFileIsReadAgainAtMostOnceASecondAndOnlyWhenItChanged) {
    WriteMon("hall", 3);
    CViewSet::CView& view = set.For({.config = "hall"});
    set.Draw(view, Window());
    EXPECT_EQ(Rows(view), 3);
    // Another size: a file rewritten within the same tick of the file system's clock keeps its time.
    WriteMon("hall", 12);
    clock.Advance(CViewSet::kConfigCheckMs - 1);
    // Draw returns whether the view has a new drawing. One millisecond before the check period
    // ends, the changed file has not been looked at, so there is none.
    EXPECT_FALSE(set.Draw(view, Window()));
    EXPECT_EQ(Rows(view), 3);
    clock.Advance(1);
    EXPECT_TRUE(set.Draw(view, Window()));
    // The file now asks for 12 lines, but there are seven results to fill them.
    EXPECT_EQ(Rows(view), 7);
    std::remove(sandbox.Folder().File("hall.mon").c_str());
    clock.Advance(CViewSet::kConfigCheckMs);
    EXPECT_FALSE(set.Draw(view, Window()));
    EXPECT_EQ(Rows(view), 7) << "a file removed leaves the layout it had";
}

TEST_F(ViewSetTest, ViewsAreDueForTheClockScreenTheIdleLookAndTheNextPicture) {
    // A view has to exist first, as the ticks asked for below are those of the views in the set.
    set.For({});
    EXPECT_EQ(set.TickMs(Window()), CViewSet::kIdleMs);
    state.SetInfoMode(INFO_DATE_TIME);
    EXPECT_EQ(set.TickMs(Window()), CViewSet::kClockMs);
    state.SetInfoMode(INFO_RESULTS);
    windowSponsors.Apply({Picture("a.jpg", kRed), Picture("b.jpg", kGreen)}, 4);
    clock.Advance(2700);
    // The clock stands at 1000 + 2700 = 3700 and the picture changes at 4000. The nearest of the
    // due times is the one returned.
    EXPECT_EQ(set.TickMs(Window()), 300) << "the next picture is due before the idle look";
}

TEST_F(ViewSetTest, AFurtherViewNeedsRoomAndTheSameRequestSharesOne) {
    CViewSet::CView& first = set.For(Sized(800, 600));
    EXPECT_EQ(&set.For(Sized(800, 600)), &first);
    set.For(Lines(2));
    set.For(Lines(3));
    // Three views exist, which is the limit, so a new request is refused. Lines(3) still has room
    // because it shares the view already made for it.
    EXPECT_FALSE(set.HasRoomFor(Lines(4)));
    EXPECT_TRUE(set.HasRoomFor(Lines(3)));
    // The identifier is copied before the removal, as `first` must not be used once its view is
    // gone.
    const int id = first.Id();
    set.Remove(id);
    EXPECT_EQ(set.Find(id), nullptr);
    EXPECT_TRUE(set.HasRoomFor(Lines(4)));
    EXPECT_NE(set.For(Sized(800, 600)).Id(), id) << "identifiers are never reused";
}

} // namespace
