// BMP files of every depth and header decoded, broken ones refused, large ones reduced.
#include "image/BmpReader.h"

#include <cstdio>

#include <gtest/gtest.h>

#include "platform/Files.h"
#include "support/ImageFixtures.h"
#include "support/TempFolder.h"

namespace {

using fixtures::BmpBytes;
using fixtures::BmpSpec;
using fixtures::Bytes;

// Empty input gives nullopt before any file is written, and a file that cannot be opened gives the
// same nullopt as a picture the reader refuses. A test that expects a picture must therefore
// assert the result before it uses the image.
std::optional<DibImage> Read(Bytes bytes) {
    if (bytes.empty()) {
        return std::nullopt;
    }
    // A real file, as the reader gets in the program.
    const TempFolder folder;
    // Building the string from the iterator pair keeps the zero bytes a BMP is full of; building
    // it from a C string would stop at the first one.
    WriteFileText(folder.File("picture.bmp"), std::string(bytes.begin(), bytes.end()));
    const FileHandle in = OpenRegularFile(folder.File("picture.bmp"));
    return in ? ReadBmpStream(in.get()) : std::nullopt;
}

// Colour at (x, y) from the top, and what it should be.
struct Probe {
    int x;
    int y;
    ColorRef colour;
};

// Only the listed probes are compared, so a case names the pixels that would change if its header
// form or depth were misread.
struct ReadCase {
    const char* name;
    BmpSpec spec;
    std::vector<Probe> probes;
};

// The two entries differ in all three channels, so a swapped index or swapped channels cannot give
// the expected colour by accident.
const std::vector<fixtures::BmpColor> kTwoColours = {{10, 20, 30}, {200, 100, 50}};

// Builds a 2 x 1 picture. `pixels` is the stored row as it stands, so the caller packs the indexes
// and pads the row to four bytes.
BmpSpec Indexed(std::uint32_t headerSize, std::uint16_t bits, Bytes pixels) {
    BmpSpec spec;
    spec.headerSize = headerSize;
    spec.width = 2;
    spec.height = 1;
    spec.bitCount = bits;
    spec.palette = kTwoColours;
    // The 12-byte header has no field for a colour count, so the count is left at 0 there and set
    // to the two real entries otherwise.
    spec.colorsUsed = headerSize == 12 ? 0 : 2;
    spec.pixels = std::move(pixels);
    return spec;
}

TEST(BmpReaderTest, DecodesEveryDepthAndHeaderForm) {
    BmpSpec topDown;
    // One 24-bit pixel takes three bytes and is padded to four, so the eight bytes below are two
    // rows. Bytes run blue, green, red: 0, 0, 255 is red.
    topDown.width = 1;
    topDown.height = -2;
    // Top row red, bottom row blue, rows stored top-down.
    topDown.pixels = {0, 0, 255, 0, 255, 0, 0, 0};

    // The same bytes with a positive height: the first stored row is now the bottom one, so the
    // two expected colours change places.
    BmpSpec bottomUp = topDown;
    bottomUp.height = 2;

    BmpSpec coreEightBit = Indexed(12, 8, {1, 0, 0, 0});
    // The old header says nothing of the table's length: an 8-bit table has 256 entries.
    coreEightBit.palette.resize(256);

    // The bytes run blue, green, red and one that carries no colour, so 7, 8, 9 must come back as
    // MakeRgb(9, 8, 7).
    BmpSpec direct32;
    direct32.width = 1;
    direct32.bitCount = 32;
    direct32.pixels = {7, 8, 9, 0};
    direct32.pixelOffset = 0;

    // The two bytes are little-endian, 0x7C10. Five-bit channels must widen to the full range: 31
    // becomes 255 and 16 becomes 132, where a plain shift by three would give 248 and 128.
    BmpSpec direct16;
    direct16.width = 1;
    direct16.bitCount = 16;
    // 5-5-5: red 31, green 0, blue 16.
    direct16.pixels = {0x10, 0x7C, 0, 0};

    // Packed indexes start at the high end of the byte. 0x40 is 01000000, so at 1 bit the pixels
    // are 0 then 1; 0x10 at 4 bits is 1 then 0.
    const ReadCase cases[] = {
        {"bottom-up 24-bit", bottomUp, {{0, 0, MakeRgb(0, 0, 255)}, {0, 1, MakeRgb(255, 0, 0)}}},
        {"top-down 24-bit is turned over", topDown, {{0, 0, MakeRgb(255, 0, 0)}, {0, 1, MakeRgb(0, 0, 255)}}},
        {"1-bit",
         Indexed(40, 1, {0x40, 0, 0, 0}),
         {{0, 0, MakeRgb(10, 20, 30)}, {1, 0, MakeRgb(200, 100, 50)}}},
        {"4-bit",
         Indexed(40, 4, {0x10, 0, 0, 0}),
         {{0, 0, MakeRgb(200, 100, 50)}, {1, 0, MakeRgb(10, 20, 30)}}},
        {"8-bit", Indexed(40, 8, {1, 0, 0, 0}), {{0, 0, MakeRgb(200, 100, 50)}, {1, 0, MakeRgb(10, 20, 30)}}},
        {"old core header, 8-bit palette",
         coreEightBit,
         {{0, 0, MakeRgb(200, 100, 50)}, {1, 0, MakeRgb(10, 20, 30)}}},
        {"108-byte header: the table follows the whole header",
         Indexed(108, 8, {1, 0, 0, 0}),
         {{0, 0, MakeRgb(200, 100, 50)}}},
        {"32-bit without a table, pixels right after the header", direct32, {{0, 0, MakeRgb(9, 8, 7)}}},
        {"16-bit", direct16, {{0, 0, MakeRgb(255, 0, 132)}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<DibImage> image = Read(BmpBytes(c.spec));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->Width(), c.spec.width);
        // The sign of the height only tells the row order in the file; the decoded picture reports
        // 2 for a stored -2.
        EXPECT_EQ(image->Height(), std::abs(c.spec.height));
        for (const Probe& probe : c.probes) {
            EXPECT_EQ(image->PixelAt(probe.x, probe.y), probe.colour) << probe.x << "," << probe.y;
        }
    }
}

TEST(BmpReaderTest, PadsRowsToFourBytesAndComputesTheImageSize) {
    BmpSpec spec;
    // Three pixels take 9 bytes and are padded to 12, so two rows make 24. The zeros in the data
    // are that padding.
    spec.width = 3;
    spec.height = 2;
    spec.pixels = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 11, 12, 13, 14, 15, 16, 17, 18, 19, 0, 0, 0};
    const std::optional<DibImage> image = Read(BmpBytes(spec));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->RowLength(), 12u);
    EXPECT_EQ(image->ImageSize(), 24u);
    EXPECT_EQ(image->ColorsUsed(), 0u);
    EXPECT_EQ(image->Block().size(), DibImage::kHeaderSize + 24);
    // Row counts from the bottom and PixelAt from the top. Row(1) is thus the second stored row,
    // starting with 11, while PixelAt(2, 1) is the last pixel of the first stored row, bytes 7, 8,
    // 9.
    EXPECT_EQ(image->Row(1)[0], 11);
    EXPECT_EQ(image->PixelAt(2, 1), MakeRgb(9, 8, 7));
}

TEST(BmpReaderTest, RefusesFilesThatDoNotHoldWhatTheyClaim) {
    // Builds a 2 x 2 picture, two rows of 6 bytes padded to 8, then lets `change` alter the
    // specification before it becomes bytes. Whatever `change` leaves alone stays valid, so a
    // refusal comes from what the case names.
    const auto with = [](auto change) {
        BmpSpec spec;
        spec.width = 2;
        spec.height = 2;
        spec.pixels = Bytes(16, 0x55);
        change(spec);
        return BmpBytes(spec);
    };
    // The unchanged picture has to decode first; otherwise the refusals below would prove nothing.
    const Bytes valid = with([](BmpSpec&) {});
    ASSERT_TRUE(Read(valid));

    // The limits are met closely where that matters: one byte cut leaves 15 of the 16 pixel bytes,
    // and a stated size of 8 covers one row of two. INT32_MIN has no positive counterpart in 32
    // bits, so its height cannot simply be negated. The cut at 14 bytes keeps just the file
    // header, and the cut at 40 ends 26 bytes into the next one.
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"pixel area shorter than the rows", Bytes(valid.begin(), valid.end() - 1)},
        {"stated image size too small for the rows", with([](BmpSpec& s) { s.imageSize = 8; })},
        {"stated image size beyond the file", with([](BmpSpec& s) { s.imageSize = 200000; })},
        {"width over 65535", with([](BmpSpec& s) { s.width = 70000; })},
        {"negative width", with([](BmpSpec& s) { s.width = -2; })},
        {"height far below zero", with([](BmpSpec& s) { s.height = INT32_MIN; })},
        {"claims more pixels than the file holds", with([](BmpSpec& s) { s.width = s.height = 65535; })},
        {"more colours than 8 bits address", with([](BmpSpec& s) {
             // Eight bits address 256 entries, so a count of 300 cannot be a real table.
             s.bitCount = 8;
             s.colorsUsed = 300;
         })},
        {"unknown bit depth", with([](BmpSpec& s) { s.bitCount = 7; })},
        {"bit-field compression", with([](BmpSpec& s) { s.compression = 3; })},
        {"run-length compression", with([](BmpSpec& s) { s.compression = 1; })},
        {"header of 20 bytes", with([](BmpSpec& s) { s.headerSize = 20; })},
        {"pixel offset past the end", with([](BmpSpec& s) { s.pixelOffset = 5000; })},
        {"file header only", Bytes(valid.begin(), valid.begin() + 14)},
        {"short information header", Bytes(valid.begin(), valid.begin() + 40)},
        {"not BM", Bytes{'B', 'A', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"empty", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(Read(c.bytes));
    }
}

// The rows of a picture as a file stores them: `value(x, y)` (y from the top) is a palette index
// or, at 24 bits, 0xRRGGBB.
template <typename Value> Bytes StoredRows(int width, int height, int bits, bool topDown, Value value) {
    // Rounds the row up to whole 32-bit units: 9000 pixels at 1 bit give 9031 / 32 = 282 units, or
    // 1128 bytes. The cast comes first so that the product is not computed in int.
    const std::size_t rowLength = (static_cast<std::size_t>(bits) * width + 31) / 32 * 4;
    // The zero fill is needed because indexes are OR-ed into their bytes below.
    Bytes rows(rowLength * height, 0);
    for (int stored = 0; stored < height; ++stored) {
        std::uint8_t* row = rows.data() + rowLength * stored;
        // In a bottom-up file of 1100 rows, stored row 0 holds y = 1099.
        const int y = topDown ? stored : height - 1 - stored;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t v = value(x, y);
            if (bits == 24) {
                row[3 * x] = static_cast<std::uint8_t>(v);
                row[3 * x + 1] = static_cast<std::uint8_t>(v >> 8);
                row[3 * x + 2] = static_cast<std::uint8_t>(v >> 16);
            } else {
                // Places the index from the high bit down. At 1 bit, x = 10 lands in byte 1 with a
                // shift of 8 - 1 - 2 = 5; at 8 bits the shift is 0. The value must fit in `bits`,
                // or it would spill into the pixel to its left.
                const int bit = x * bits;
                row[bit / 8] |= static_cast<std::uint8_t>(v << (8 - bits - bit % 8));
            }
        }
    }
    return rows;
}

// Pictures larger than the display can use are read reduced, each kept pixel the one the drawing
// would keep when it drops rows and columns: (reduction * x, reduction * y) of the stored picture.
TEST(BmpReaderTest, PicturesTooLargeToKeepAreReadReduced) {
    // Red follows x, green follows y and blue mixes both, so a wrong column and a wrong row each
    // show in the colour.
    const auto rgb = [](int x, int y) {
        return static_cast<std::uint32_t>((x & 255) << 16 | (y & 255) << 8 | ((x ^ y) & 255));
    };
    const auto index8 = [](int x, int y) { return static_cast<std::uint32_t>((x + 3 * y) & 255); };
    // Stripes three pixels wide that swap on each row, so taking a row one off flips the index
    // everywhere.
    const auto index1 = [](int x, int y) { return static_cast<std::uint32_t>((x / 3 + y) & 1); };
    std::vector<fixtures::BmpColor> palette(256);
    for (int j = 0; j < 256; ++j) {
        // Red equals the index, so no two entries share a colour.
        palette[j] = {static_cast<std::uint8_t>(j), static_cast<std::uint8_t>(255 - j),
                      static_cast<std::uint8_t>(j / 2)};
    }
    const auto expected = [&](int bits, std::uint32_t v) {
        if (bits == 24) {
            return MakeRgb(v >> 16 & 255, v >> 8 & 255, v & 255);
        }
        return MakeRgb(palette[v].red, palette[v].green, palette[v].blue);
    };
    // The reduction is the smallest of 1, 2, 4 and 8 that fits. 2048 x 1024 is still kept whole.
    // 4200 x 2800 halves to 2100 x 1400, still too many pixels, so it is read at 1/4 as 1050 x
    // 700.
    const struct {
        const char* name;
        int width;
        int height;
        int bits;
        bool topDown;
        int reduction;
    } cases[] = {
        {"24-bit just over the limit", 2100, 1100, 24, false, 2},
        {"24-bit stored top-down", 2100, 1100, 24, true, 2},
        {"8-bit", 4200, 2800, 8, false, 4},
        {"1-bit, 9000 x 7000", 9000, 7000, 1, false, 8},
        {"at the limit: kept whole", 2048, 1024, 1, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BmpSpec spec;
        spec.width = c.width;
        spec.height = c.topDown ? -c.height : c.height;
        spec.bitCount = static_cast<std::uint16_t>(c.bits);
        if (c.bits != 24) {
            spec.palette.assign(palette.begin(), palette.begin() + (1 << c.bits));
            spec.colorsUsed = 1u << c.bits;
        }
        // The same function fills the file and predicts the result, so the two cannot drift apart.
        const auto value = [&](int x, int y) {
            return c.bits == 24 ? rgb(x, y) : c.bits == 8 ? index8(x, y) : index1(x, y);
        };
        spec.pixels = StoredRows(c.width, c.height, c.bits, c.topDown, value);
        const std::optional<DibImage> image = Read(BmpBytes(spec));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->Width(), (c.width + c.reduction - 1) / c.reduction);
        EXPECT_EQ(image->Height(), (c.height + c.reduction - 1) / c.reduction);
        EXPECT_LE(static_cast<std::size_t>(image->Width()) * image->Height(), DibImage::kMaxPixels);
        // Both steps are odd, so even and odd rows and columns are all sampled.
        for (int y = 0; y < image->Height(); y += 37) {
            for (int x = 0; x < image->Width(); x += 29) {
                ASSERT_EQ(image->PixelAt(x, y), expected(c.bits, value(c.reduction * x, c.reduction * y)))
                    << x << "," << y;
            }
        }
        // The steps above do not land on the last pixel, so the far corner is checked by itself.
        // For 2100 columns at 1/2 it is x = 1049, taken from stored column 2098.
        const int lastX = image->Width() - 1;
        const int lastY = image->Height() - 1;
        EXPECT_EQ(image->PixelAt(lastX, lastY),
                  expected(c.bits, value(c.reduction * lastX, c.reduction * lastY)));
    }

    // Beyond 1/8 the picture is refused: 16400 x 16400 at 1 bit is 33 MB of file.
    BmpSpec tooLarge;
    // At 1/8 this would still be 2050 x 2050, about 4.2 million pixels, twice what is kept.
    tooLarge.width = tooLarge.height = 16400;
    tooLarge.bitCount = 1;
    tooLarge.palette.assign(palette.begin(), palette.begin() + 2);
    tooLarge.pixels = Bytes((16400 + 31) / 32 * 4 * std::size_t{16400}, 0);
    EXPECT_FALSE(Read(BmpBytes(tooLarge)));
}

} // namespace
