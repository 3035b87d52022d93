// Pictures drawn pixel by pixel from their rows, and layouts that cannot be drawn.
#include "image/DibImage.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace {

TEST(DibImageTest, DrawnPixelsRunTopRowFirstAndUnknownIndexesAreBlack) {
    DibLayout layout;
    layout.width = 2;
    layout.height = 2;
    layout.bitCount = 8;
    // Only indexes 0 and 1 have a colour, which puts the 9 stored below outside the table.
    layout.colorCount = 2;
    std::optional<DibImage> image = DibImage::Create(layout);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->RowLength(), 4u);
    // Each entry is blue, green, red and a zero byte, so entry 0 is red and entry 1 is blue.
    const std::uint8_t table[] = {0, 0, 255, 0, 255, 0, 0, 0};
    std::copy(std::begin(table), std::end(table), image->ColorTable());
    image->Row(0)[0] = 0; // bottom left: red
    image->Row(0)[1] = 9; // bottom right: beyond the table
    image->Row(1)[0] = 1; // top left: blue
    image->Row(1)[1] = 0; // top right: red
    EXPECT_EQ(image->ToArgb32(),
              (std::vector<std::uint32_t>{0xFF0000FF, 0xFFFF0000, 0xFFFF0000, 0xFF000000}));
}

TEST(DibImageTest, DrawnDirectColourSkipsRowPadding) {
    DibLayout layout;
    layout.width = 1;
    layout.height = 2;
    std::optional<DibImage> image = DibImage::Create(layout);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->RowLength(), 4u);
    // The 0xEE bytes are row padding and must not reach the result. The first row is the bottom
    // one, so 1, 2, 3 comes out second, as 0xFF030201.
    const std::uint8_t pixels[] = {1, 2, 3, 0xEE, 4, 5, 6, 0xEE};
    std::copy(std::begin(pixels), std::end(pixels), image->Pixels());
    EXPECT_EQ(image->ToArgb32(), (std::vector<std::uint32_t>{0xFF060504, 0xFF030201}));
}

TEST(DibImageTest, LayoutsThatCannotBeDrawnAreRefused) {
    // The layout fields are width, height, bit count, colour count and stated image size. Four
    // bits address 16 entries, so 17 are refused. The 2049 x 1024 case needs only 260 bytes a row
    // at 1 bit, far less than the accepted 32-bit picture, so it is the pixel count that refuses
    // it.
    const struct {
        const char* name;
        DibLayout layout;
        bool accepted;
    } cases[] = {
        {"largest side", {65535, 1, 24, 0, 0}, true},
        {"side over 65535", {65536, 1, 24, 0, 0}, false},
        {"empty picture", {0, 0, 24, 0, 0}, true},
        {"full 8-bit palette", {1, 1, 8, 256, 0}, true},
        {"palette too large for 4 bits", {1, 1, 4, 17, 0}, false},
        {"image size larger than the rows", {1, 1, 24, 0, 100}, true},
        {"as many pixels as are kept", {2048, 1024, 32, 0, 0}, true},
        {"more pixels than are kept", {2049, 1024, 1, 0, 0}, false},
        {"stated image size over the block budget", {1, 1, 24, 0, 20u << 20}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DibImage::Create(c.layout).has_value(), c.accepted);
    }
}

} // namespace
