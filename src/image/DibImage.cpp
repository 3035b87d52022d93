// A decoded picture as one block in bitmap layout, checked when it is made.
#include "image/DibImage.h"

#include <new>

namespace {

// Offsets in the bitmap information header.
constexpr std::size_t kSizeField = 0;
constexpr std::size_t kWidthField = 4;
constexpr std::size_t kHeightField = 8;
constexpr std::size_t kPlanesField = 12;
constexpr std::size_t kBitCountField = 14;
constexpr std::size_t kImageSizeField = 20;
constexpr std::size_t kColorsUsedField = 32;

// Shifting the low byte out first makes the layout little-endian whatever the machine's own order:
// 40 is stored as 40, 0, 0, 0. The block must already reach offset + 4, as nothing here grows it.
void Put32(std::vector<std::uint8_t>& block, std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        block[offset + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

void Put16(std::vector<std::uint8_t>& block, std::size_t offset, std::uint16_t value) {
    block[offset] = static_cast<std::uint8_t>(value);
    block[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

bool IsSupportedBitCount(int bitCount) {
    switch (bitCount) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        return true;
    default:
        return false;
    }
}

// Indexed depths address 2^bits entries; direct colour may carry a table too, bounded only by the
// 16-bit count the readers keep.
std::uint32_t MaxColorCount(int bitCount) {
    return bitCount <= 8 ? 1u << bitCount : 0xFFFFu;
}

// Table entries and direct-colour pixels both start with blue, so the order is turned round here;
// a fourth byte is never read.
ColorRef FromBgr(const std::uint8_t* bgr) {
    return MakeRgb(bgr[2], bgr[1], bgr[0]);
}

} // namespace

// Rounds the row's bits up to whole 32-bit words, then counts 4 bytes for each. 5 pixels at 24
// bits: (120 + 31) / 32 = 4 words, so 16 bytes, of which 15 hold pixels. The width must not be
// negative, since the cast would turn it into a huge count.
std::size_t DibImage::RowLength(std::int32_t width, int bitCount) {
    return (static_cast<std::size_t>(bitCount) * static_cast<std::size_t>(width) + 31) / 32 * 4;
}

std::optional<std::size_t> DibImage::StoredImageSize(const DibLayout& layout) {
    if (layout.width < 0 || layout.width > kMaxDimension || layout.height < 0 ||
        layout.height > kMaxDimension || !IsSupportedBitCount(layout.bitCount) ||
        layout.colorCount > MaxColorCount(layout.bitCount)) {
        return std::nullopt;
    }
    const std::size_t rowsSize =
        RowLength(layout.width, layout.bitCount) * static_cast<std::size_t>(layout.height);
    // A stated size above the rows is kept, its surplus bytes lying after the top row. A smaller
    // one is refused, because Row() would then point past the end of the block.
    const std::size_t imageSize = layout.imageSize == 0 ? rowsSize : layout.imageSize;
    if (imageSize < rowsSize) {
        return std::nullopt;
    }
    return imageSize;
}

std::optional<std::size_t> DibImage::ImageSizeFor(const DibLayout& layout) {
    const std::optional<std::size_t> imageSize = StoredImageSize(layout);
    if (!imageSize) {
        return std::nullopt;
    }
    const std::size_t blockSize = kHeaderSize + 4 * static_cast<std::size_t>(layout.colorCount) + *imageSize;
    const std::size_t pixels =
        static_cast<std::size_t>(layout.width) * static_cast<std::size_t>(layout.height);
    // The two limits catch different layouts: 10 x 10 pixels with a stated image size of
    // 20,000,000 bytes passes the first and fails the second.
    if (pixels > kMaxPixels || blockSize > kMaxBlockSize) {
        return std::nullopt;
    }
    return imageSize;
}

// Adding reduction - 1 first makes the integer division round up: 1001 at 1/2 is 1002 / 2 = 501. A
// side of at least 1 therefore never shrinks to 0.
std::int32_t DibImage::ReducedSide(std::int32_t side, int reduction) {
    return (side + reduction - 1) / reduction;
}

std::optional<int> DibImage::ReductionFor(std::int32_t width, std::int32_t height) {
    // Tries the mildest reduction first. 4000 x 3000 is 12,000,000 pixels, 2000 x 1500 still
    // 3,000,000, and 1000 x 750 fits within 2,097,152, so the answer is 4.
    for (int reduction = 1; reduction <= kMaxReduction; reduction *= 2) {
        const std::size_t pixels = static_cast<std::size_t>(ReducedSide(width, reduction)) *
                                   static_cast<std::size_t>(ReducedSide(height, reduction));
        if (pixels <= kMaxPixels) {
            return reduction;
        }
    }
    return std::nullopt;
}

std::optional<DibImage> DibImage::Create(const DibLayout& layout) {
    const std::optional<std::size_t> imageSize = ImageSizeFor(layout);
    if (!imageSize) {
        return std::nullopt;
    }
    const std::size_t blockSize = kHeaderSize + 4 * static_cast<std::size_t>(layout.colorCount) + *imageSize;
    std::vector<std::uint8_t> block;
    try {
        // resize() zero-fills, so the header fields not written below, the colour table and the
        // pixels all start at 0. Running out of memory counts as a refusal like any other.
        block.resize(blockSize);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    Put32(block, kSizeField, kHeaderSize);
    Put32(block, kWidthField, static_cast<std::uint32_t>(layout.width));
    Put32(block, kHeightField, static_cast<std::uint32_t>(layout.height));
    Put16(block, kPlanesField, 1);
    Put16(block, kBitCountField, layout.bitCount);
    // Stores the size worked out above, not layout.imageSize, which may be 0. The cast loses
    // nothing, as ImageSizeFor has held the whole block to kMaxBlockSize.
    Put32(block, kImageSizeField, static_cast<std::uint32_t>(*imageSize));
    Put32(block, kColorsUsedField, layout.colorCount);
    return DibImage(std::move(block));
}

// Each byte is widened to unsigned 32 bits before its shift, so a top byte of 0x80 or more does
// not run into the sign bit of an int.
std::uint32_t DibImage::Field32(std::size_t offset) const {
    return static_cast<std::uint32_t>(m_block[offset]) |
           static_cast<std::uint32_t>(m_block[offset + 1]) << 8 |
           static_cast<std::uint32_t>(m_block[offset + 2]) << 16 |
           static_cast<std::uint32_t>(m_block[offset + 3]) << 24;
}

std::int32_t DibImage::Width() const {
    return static_cast<std::int32_t>(Field32(kWidthField));
}
std::int32_t DibImage::Height() const {
    return static_cast<std::int32_t>(Field32(kHeightField));
}
int DibImage::BitCount() const {
    return m_block[kBitCountField] | m_block[kBitCountField + 1] << 8;
}
std::uint32_t DibImage::ColorsUsed() const {
    return Field32(kColorsUsedField);
}
std::uint32_t DibImage::ImageSize() const {
    return Field32(kImageSizeField);
}

// Turns the row count round: in a picture 10 high, y = 0 is Row(9). Neither coordinate is checked,
// so both must lie inside the picture.
ColorRef DibImage::PixelAt(std::int32_t x, std::int32_t y) const {
    return ColourInRow(Row(Height() - 1 - y), static_cast<std::size_t>(x));
}

ColorRef DibImage::ColourInRow(const std::uint8_t* row, std::size_t column) const {
    const int bits = BitCount();
    switch (bits) {
    case 24:
        return FromBgr(row + 3 * column);
    case 32:
        return FromBgr(row + 4 * column);
    case 16: {
        // 5 bits each of red, green and blue, widened so that 31 becomes 255.
        const unsigned value = row[2 * column] | row[2 * column + 1] << 8;
        // Repeats the top three bits at the bottom, spreading the values over the full range: 16
        // gives 128 + 4 = 132.
        const auto widen = [](unsigned five) { return static_cast<int>((five << 3) | (five >> 2)); };
        return MakeRgb(widen((value >> 10) & 31), widen((value >> 5) & 31), widen(value & 31));
    }
    default: {
        const std::size_t bitOffset = column * static_cast<std::size_t>(bits);
        const unsigned mask = (1u << bits) - 1;
        // The leftmost pixel sits in the highest bits. At 4 bits, column 3 starts at bit 12: byte
        // 1, shift 8 - 4 - 4 = 0, the low half. Depths 1, 4 and 8 divide 8, so an index never
        // spans two bytes.
        const unsigned index = (row[bitOffset / 8] >> (8 - bits - static_cast<int>(bitOffset % 8))) & mask;
        // The table may hold fewer entries than the depth can address, so without this test a
        // large index would read pixel bytes as a colour.
        return index < ColorsUsed() ? FromBgr(ColorTable() + 4 * index) : MakeRgb(0, 0, 0);
    }
    }
}

std::vector<std::uint32_t> DibImage::ToArgb32() const {
    const std::int32_t width = Width();
    const std::int32_t height = Height();
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    std::uint32_t* out = pixels.data();
    // 0 marks the depths that go through ColourInRow. At 32 bits the fourth byte is stepped over,
    // and the alpha is set to 0xFF all the same.
    const int bytesPerPixel = BitCount() == 24 ? 3 : BitCount() == 32 ? 4 : 0;
    for (std::int32_t y = 0; y < height; ++y) {
        const std::uint8_t* row = Row(height - 1 - y);
        if (bytesPerPixel != 0) {
            // Sponsor pictures are 24-bit: their rows convert without a look at the depth per pixel.
            for (std::int32_t x = 0; x < width; ++x, row += bytesPerPixel) {
                *out++ = 0xFF000000u | static_cast<std::uint32_t>(row[2]) << 16 |
                         static_cast<std::uint32_t>(row[1]) << 8 | row[0];
            }
            continue;
        }
        for (std::size_t x = 0; x < static_cast<std::size_t>(width); ++x) {
            const ColorRef colour = ColourInRow(row, x);
            *out++ = 0xFF000000u | static_cast<std::uint32_t>(RedOf(colour)) << 16 |
                     static_cast<std::uint32_t>(GreenOf(colour)) << 8 |
                     static_cast<std::uint32_t>(BlueOf(colour));
        }
    }
    return pixels;
}
