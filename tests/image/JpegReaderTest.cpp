// JPEG files of every colour model decoded, broken ones refused, large ones scaled down.
#include "image/JpegReader.h"

#include <gtest/gtest.h>

#include "support/ImageFixtures.h"
#include "support/TempFolder.h"

namespace {

using fixtures::AdobeMarker;
using fixtures::Bytes;
using fixtures::JpegBytes;
using fixtures::Samples;
using fixtures::WithFrameSize;

class JpegReaderTest : public ::testing::Test {
protected:
    // Each call overwrites the same file, so a test can decode many pictures in turn. Decoding
    // goes through ReadJpegFile, so opening the file is part of what is tested.
    std::optional<DibImage> Decode(const Bytes& bytes) {
        const std::string path = folder.File("picture.jpg");
        fixtures::WriteFile(path, bytes);
        return ReadJpegFile(path);
    }

    TempFolder folder;
};

TEST_F(JpegReaderTest, TurnsEveryColourModelIntoBottomUpRows) {
    // 16 x 16: the top-left 8 x 8 block differs from the rest, which shows where rows and columns go.
    const auto picture = [](Bytes background, Bytes corner) {
        // The corner fills exactly one 8 x 8 JPEG block. No block holds both colours, so none is
        // blurred by compression and the colours can be compared exactly.
        Samples samples = Samples::Filled(16, 16, background);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                samples.Set(x, y, corner);
            }
        }
        return samples;
    };
    // In the CMYK cases each channel is (255 - ink) * (255 - black) / 255. For inks 0, 51, 102 and
    // black 51 that is 255, 204 and 153 times 204 / 255, or 204, 163 and 122. With the Adobe
    // marker the samples are stored as 255 minus the ink, so 0, 255, 255, 255 is again pure cyan.
    const struct {
        const char* name;
        Bytes file;
        ColorRef corner;
        ColorRef background;
    } cases[] = {
        {"RGB", JpegBytes(picture({10, 20, 30}, {250, 128, 0})), MakeRgb(250, 128, 0), MakeRgb(10, 20, 30)},
        {"CMYK without the Adobe marker: cyan alone is cyan",
         JpegBytes(picture({0, 0, 0, 255}, {255, 0, 0, 0}), {.adobe = AdobeMarker::Left}),
         MakeRgb(0, 255, 255), MakeRgb(0, 0, 0)},
        {"CMYK with the Adobe marker is stored inverted",
         JpegBytes(picture({255, 255, 255, 0}, {0, 255, 255, 255}), {.adobe = AdobeMarker::Written}),
         MakeRgb(0, 255, 255), MakeRgb(0, 0, 0)},
        {"CMYK scaled by black",
         JpegBytes(picture({0, 0, 0, 0}, {0, 51, 102, 51}), {.adobe = AdobeMarker::Left}),
         MakeRgb(204, 163, 122), MakeRgb(255, 255, 255)},
        {"progressive RGB", JpegBytes(picture({10, 20, 30}, {250, 128, 0}), {.progressive = true}),
         MakeRgb(250, 128, 0), MakeRgb(10, 20, 30)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<DibImage> image = Decode(c.file);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->Width(), 16);
        EXPECT_EQ(image->Height(), 16);
        // Whatever the colour model of the file, the result is 24-bit without a colour table.
        EXPECT_EQ(image->BitCount(), 24);
        EXPECT_EQ(image->ColorsUsed(), 0u);
        EXPECT_EQ(image->PixelAt(0, 0), c.corner);
        EXPECT_EQ(image->PixelAt(15, 15), c.background);
        // This is the bottom left pixel. If the rows were left upside down, the corner colour
        // would show here.
        EXPECT_EQ(image->PixelAt(0, 15), c.background);
        // The image's top line is the last row of the block.
        EXPECT_EQ(image->Row(15)[2], RedOf(c.corner));
    }
}

TEST_F(JpegReaderTest, GreyFilesBecomeEightBitsWithAGreyTable) {
    // One sample per pixel makes the file grey. The upper 8 x 8 block is 200 and the lower one 40,
    // so a picture turned over is noticed.
    Samples samples = Samples::Filled(8, 16, {200});
    for (int x = 0; x < 8; ++x) {
        for (int y = 8; y < 16; ++y) {
            samples.Set(x, y, {40});
        }
    }
    const std::optional<DibImage> image = Decode(JpegBytes(samples));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->BitCount(), 8);
    EXPECT_EQ(image->ColorsUsed(), 256u);
    EXPECT_EQ(image->RowLength(), 8u);
    // Row(0) is the bottom line, so it holds the 40 of the lower block.
    EXPECT_EQ(image->Row(0)[0], 40);
    EXPECT_EQ(image->PixelAt(0, 0), MakeRgb(200, 200, 200));
    // A table entry takes four bytes, so entry 77 starts at byte 308. Its colour equals its index,
    // which lets the grey samples serve directly as indexes.
    const std::uint8_t* entry77 = image->ColorTable() + 4 * 77;
    EXPECT_EQ((Bytes{entry77, entry77 + 4}), (Bytes{77, 77, 77, 0}));
}

TEST_F(JpegReaderTest, SkipsAtMostEighteenBytesBeforeTheStartMarker) {
    const Bytes jpeg = JpegBytes(Samples::Filled(8, 8, {1, 2, 3}));
    // The filler 0x20 cannot be taken for the start of a marker, which begins with 0xFF. The cases
    // sit on both sides of the limit: 18 bytes are skipped, 19 are not.
    const struct {
        size_t junk;
        bool decodes;
    } cases[] = {{0, true}, {1, true}, {18, true}, {19, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.junk);
        EXPECT_EQ(Decode(fixtures::Concat(Bytes(c.junk, 0x20), jpeg)).has_value(), c.decodes);
    }
}

TEST_F(JpegReaderTest, AnyDecodingErrorGivesNone) {
    Bytes jpeg = JpegBytes(Samples::Filled(32, 32, {1, 2, 3}));
    Bytes badTable = jpeg;
    // Overwrite the first quantisation table marker (FF DB) with an undefined marker.
    for (size_t i = 0; i + 1 < badTable.size(); ++i) {
        // Only the first match is changed, hence the break. The loop stops one byte early because
        // it looks at pairs.
        if (badTable[i] == 0xFF && badTable[i + 1] == 0xDB) {
            badTable[i + 1] = 0x01;
            break;
        }
    }
    // The zeros after the end marker make the first case longer than the 19 bytes of the short
    // one, so its length is not what refuses it. 65000 at 1/8 is 8125 a side, far over the pixel
    // limit. 6000 at 1/8 is only 750, but a progressive file needs the coefficients of the whole
    // picture in memory: 36 million for each of four components.
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"start marker only", {0xFF, 0xD8, 0xFF, 0xD9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"cut inside the header", Bytes(jpeg.begin(), jpeg.begin() + 100)},
        {"undefined marker", badTable},
        {"shorter than the probe", Bytes(jpeg.begin(), jpeg.begin() + 19)},
        {"not a JPEG", Bytes(64, 'x')},
        {"too large even at 1/8", WithFrameSize(jpeg, 65000, 65000)},
        // Small enough once reduced, but the library's whole-image buffers are not.
        {"progressive CMYK too large to buffer",
         WithFrameSize(JpegBytes(Samples::Filled(8, 8, {1, 2, 3, 4}),
                                 {.adobe = AdobeMarker::Left, .progressive = true}),
                       6000, 6000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(Decode(c.bytes));
    }
    // A file that cannot be opened gives the same empty result as one that cannot be decoded.
    EXPECT_FALSE(ReadJpegFile(folder.File("missing.jpg")));
}

// A picture far larger than the display can use is decoded at 1/2, 1/4 or 1/8 of its size: the
// 14 KB file claiming 7500 x 7500 and the 9000 x 7000 sponsor cost a few MB, not hundreds.
TEST_F(JpegReaderTest, PicturesTooLargeToKeepAreDecodedAtAReducedScale) {
    // 2400 x 1200, red with a blue right half: at 1/2 the halves meet at column 600.
    Samples halves = Samples::Filled(2400, 1200, {255, 0, 0});
    for (int y = 0; y < 1200; ++y) {
        for (int x = 1200; x < 2400; ++x) {
            halves.Set(x, y, {0, 0, 255});
        }
    }
    const std::optional<DibImage> halved = Decode(JpegBytes(halves));
    ASSERT_TRUE(halved);
    EXPECT_EQ(halved->Width(), 1200);
    EXPECT_EQ(halved->Height(), 600);
    // The two probes lie ten columns either side of the seam, clear of any blending there.
    EXPECT_EQ(halved->PixelAt(590, 300), MakeRgb(255, 0, 0));
    EXPECT_EQ(halved->PixelAt(610, 300), MakeRgb(0, 0, 255));

    // WithFrameSize changes the size the file claims, while its data still covers only 64 x 64.
    // The cases below therefore compare sizes and no pixels.
    const Bytes small = JpegBytes(Samples::Filled(64, 64, {0, 128, 0}));
    // 4000 x 3000 at 1/2 is still 3 million pixels, so it goes to 1/4. 7500 / 8 is 937.5, and the
    // kept size is rounded up to 938.
    const struct {
        const char* name;
        int width;
        int height;
        int keptWidth;
        int keptHeight;
    } cases[] = {
        {"at the limit: kept whole", 2048, 1024, 2048, 1024},
        {"4000 x 3000 flag", 4000, 3000, 1000, 750},
        {"7500 x 7500 claimed by a small file", 7500, 7500, 938, 938},
        {"9000 x 7000 sponsor", 9000, 7000, 1125, 875},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<DibImage> image = Decode(WithFrameSize(small, c.width, c.height));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->Width(), c.keptWidth);
        EXPECT_EQ(image->Height(), c.keptHeight);
    }
}

} // namespace
