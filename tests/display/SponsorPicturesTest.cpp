// The sponsor pictures from real files: their turns, skips, replaced files and bad pictures.
#include "display/SponsorPictures.h"

#include <gtest/gtest.h>

#include "image/DibImage.h"
#include "support/ImageFixtures.h"
#include "support/TempFolder.h"

namespace {

// The tests compare a decoded pixel with these values exactly, so a colour added here must come
// through JPEG coding unchanged.
constexpr ColorRef kRed = MakeRgb(200, 30, 30);
constexpr ColorRef kGreen = MakeRgb(30, 200, 30);
constexpr ColorRef kBlue = MakeRgb(30, 30, 200);

// Pictures of one colour in a folder of their own; a picture's width tells its version apart.
class SponsorPicturesTest : public ::testing::Test {
protected:
    // Writing a name a second time replaces the file on disk but tells `pictures` nothing, which
    // is how the tests stage a replaced file.
    std::string Picture(const std::string& name, ColorRef colour, int width = 48) {
        const std::string path = folder.File(name);
        const fixtures::Bytes pixel{static_cast<std::uint8_t>(RedOf(colour)),
                                    static_cast<std::uint8_t>(GreenOf(colour)),
                                    static_cast<std::uint8_t>(BlueOf(colour))};
        fixtures::WriteFile(path, fixtures::JpegBytes(fixtures::Samples::Filled(width, 16, pixel)));
        return path;
    }

    // The colour of the picture showing at `tickMs`, or 1 when none shows.
    ColorRef ColourAt(std::int64_t tickMs) {
        const std::shared_ptr<const DibImage> image = pictures.At(tickMs);
        // 1 is none of the three picture colours, so "nothing shows" cannot be mistaken for a
        // picture.
        return image ? image->PixelAt(0, 0) : 1;
    }

    TempFolder folder;
    CSponsorPictures pictures;
};

TEST_F(SponsorPicturesTest, PicturesTakeTurnsAtThePeriodAndEachIsDecodedOnce) {
    pictures.Apply({Picture("a.jpg", kRed), Picture("b.jpg", kGreen), Picture("c.jpg", kBlue)}, 4);
    // The pictures are decoded in Apply and not when they are first shown.
    EXPECT_EQ(pictures.Decodes(), 3);
    const struct {
        // Before a skip, the picture is the tick divided by 4000, modulo 3. 11500 is in turn 2,
        // blue, with 500 ms left; 48000 is turn 12, back at red.
        std::int64_t tickMs;
        ColorRef colour;
        std::int64_t toNextSwitch;
    } steps[] = {
        {0, kRed, 4000},     {3999, kRed, 1},     {4000, kGreen, 4000},  {8000, kBlue, 4000},
        {11500, kBlue, 500}, {12000, kRed, 4000}, {16001, kGreen, 3999}, {48000, kRed, 4000},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.tickMs);
        EXPECT_EQ(ColourAt(step.tickMs), step.colour);
        EXPECT_EQ(pictures.MsToNextSwitch(step.tickMs), step.toNextSwitch);
    }
    // Two rounds and more, yet nothing decoded again: the files did not change.
    EXPECT_EQ(pictures.Decodes(), 3);
}

TEST_F(SponsorPicturesTest, ASkipShowsTheNextPictureAtOnceForAWholeTurn) {
    pictures.Apply({Picture("a.jpg", kRed), Picture("b.jpg", kGreen), Picture("c.jpg", kBlue)}, 4);
    // The skip starts a new turn at its own time, so green runs from 1500 to 5500 and not to the
    // old boundary at 8000.
    pictures.Skip(1500);
    EXPECT_EQ(ColourAt(1500), kGreen);
    EXPECT_EQ(pictures.MsToNextSwitch(1500), 4000);
    EXPECT_EQ(ColourAt(5499), kGreen);
    EXPECT_EQ(ColourAt(5500), kBlue);
    // Blue is showing at 6000. The first skip goes on to red and the second, at the same tick, to
    // green, so skips add up.
    pictures.Skip(6000);
    pictures.Skip(6000);
    EXPECT_EQ(ColourAt(6000), kGreen) << "two skips at once go two pictures on";

    pictures.Apply({Picture("a.jpg", kRed)}, 4);
    pictures.Skip(7000);
    EXPECT_EQ(pictures.MsToNextSwitch(7000), std::nullopt) << "one picture has no turn to skip";
}

TEST_F(SponsorPicturesTest, TheSameNamesChangeOnlyThePeriodAndANewListKeepsWhatItStillNames) {
    const std::string a = Picture("a.jpg", kRed);
    const std::string b = Picture("b.jpg", kGreen);
    pictures.Apply({a, b}, 10);
    // The same names in the same order keep the decoded pictures. Only the period changes, so 2000
    // is now the start of the second turn.
    pictures.Apply({a, b}, 2);
    EXPECT_EQ(pictures.Decodes(), 2);
    EXPECT_EQ(ColourAt(2000), kGreen);

    pictures.Apply({b, Picture("c.jpg", kBlue)}, 2);
    // Only c.jpg is new and is decoded; b.jpg is carried over and becomes the first in turn.
    EXPECT_EQ(pictures.Decodes(), 3);
    EXPECT_EQ(ColourAt(0), kGreen);
    EXPECT_EQ(ColourAt(2000), kBlue);

    // A period below a second counts as one second.
    pictures.Apply({b, folder.File("c.jpg")}, 0);
    EXPECT_EQ(pictures.MsToNextSwitch(0), 1000);
}

TEST_F(SponsorPicturesTest, AReplacedFileIsDecodedAgainWhenItsTurnComes) {
    const std::string a = Picture("a.jpg", kRed);
    pictures.Apply({a, Picture("b.jpg", kGreen)}, 5);
    EXPECT_EQ(ColourAt(0), kRed);
    Picture("a.jpg", kBlue, 64);
    // The file was replaced during its own turn, and the old picture stays to the end of that
    // turn. The change is noticed when the turn comes round again at 10000.
    EXPECT_EQ(ColourAt(4999), kRed);
    EXPECT_EQ(ColourAt(5000), kGreen);
    EXPECT_EQ(pictures.Decodes(), 2);
    EXPECT_EQ(ColourAt(10000), kBlue);
    EXPECT_EQ(pictures.Decodes(), 3);
}

TEST_F(SponsorPicturesTest, PicturesThatDoNotDecodeLeaveTheTurnToTheOthers) {
    const std::string broken = folder.File("broken.jpg");
    WriteFileText(broken, "not a picture");
    pictures.Apply({broken, Picture("b.jpg", kGreen), folder.File("missing.jpg")}, 3);
    EXPECT_TRUE(pictures.HasPicture());
    EXPECT_EQ(ColourAt(0), kGreen);
    EXPECT_EQ(ColourAt(3000), kGreen);
    // One of the three pictures decodes, so there is no other to switch to and no switch is due.
    EXPECT_EQ(pictures.MsToNextSwitch(0), std::nullopt);

    // One that stops decoding when its turn comes gives the band to the next.
    const std::string a = Picture("a.jpg", kRed);
    pictures.Apply({a, folder.File("b.jpg")}, 3);
    // The file is spoiled after Apply decoded it. It is read again when its turn starts, that
    // fails, and the other picture has the band for this turn as well.
    WriteFileText(a, "broken now");
    EXPECT_EQ(ColourAt(0), kGreen);
    EXPECT_EQ(ColourAt(3000), kGreen);
}

TEST_F(SponsorPicturesTest, OnePictureBehavesAsTheSingleSponsorImage) {
    const std::string a = Picture("a.jpg", kRed);
    pictures.Apply({a}, 10);
    Picture("a.jpg", kBlue, 64);
    // A single picture has no next turn, so its file is not looked at again and the replacement
    // stays unseen.
    EXPECT_EQ(ColourAt(60000), kRed);
    EXPECT_EQ(pictures.MsToNextSwitch(0), std::nullopt);
    EXPECT_EQ(pictures.Decodes(), 1);

    // Released by a "CLR" line, it stays away while the name stays the same.
    pictures.Release();
    EXPECT_FALSE(pictures.HasPicture());
    // The names are the same as before the release, so Apply does not bring the picture back.
    pictures.Apply({a}, 10);
    EXPECT_EQ(ColourAt(0), 1u);
    // An empty list counts as a change of names. Naming the file again after it decodes it anew,
    // and the replaced blue version appears.
    pictures.Apply({}, 10);
    pictures.Apply({a}, 10);
    EXPECT_EQ(ColourAt(0), kBlue);
}

} // namespace
