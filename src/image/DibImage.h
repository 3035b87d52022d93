#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "base/ColorRef.h"

// What a picture needs to be laid out in memory; DibImage::Create checks it.
struct DibLayout {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t bitCount = 24;
    // Entries of the colour table.
    std::uint32_t colorCount = 0;
    // Bytes of pixel data; 0 means exactly the rows the size needs.
    std::uint32_t imageSize = 0;
};

// A loaded picture as one block: a 40-byte bitmap information header (little-endian), a colour
// table of 4-byte entries (blue, green, red, 0), then the pixel rows bottom row first, each padded to
// a multiple of 4 bytes. Every DibImage holds as many pixel bytes as its header says it needs.
class DibImage {
public:
    static constexpr std::uint32_t kHeaderSize = 40;
    static constexpr std::int32_t kMaxDimension = 65535;
    // A picture is kept at a size the display can use, not the size its file claims. No part of
    // the display is larger than the screen, and the pictures are drawn at the height of a text
    // or of the sponsor band (at most 255 pixels): about two million pixels, a full-HD screen, keep
    // every detail that can be seen, at 6 MB decoded and 8 MB drawn.
    static constexpr std::size_t kMaxPixels = std::size_t{1} << 21;
    // A picture with more pixels is read at 1/2, 1/4 or 1/8 of its width and height, the first
    // that brings it within kMaxPixels; one still too large at 1/8 is refused.
    static constexpr int kMaxReduction = 8;
    // Blocks larger than this are refused before anything is allocated: the pixels of kMaxPixels
    // at 4 bytes each, with room for a colour table and a stated image size beyond the rows.
    static constexpr std::size_t kMaxBlockSize = 16u << 20;

    // A zero-filled picture of that layout, or none when the layout is unusable: a side outside
    // 0 to 65535, a bit depth other than 1, 4, 8, 16, 24 or 32, more colours than an indexed
    // depth can address, an image size too small for the rows, more than kMaxPixels pixels or a
    // block over kMaxBlockSize.
    static std::optional<DibImage> Create(const DibLayout& layout);
    // The pixel bytes Create would give that layout, or none when Create would refuse it; lets a
    // reader check its input holds them before anything is allocated.
    static std::optional<std::size_t> ImageSizeFor(const DibLayout& layout);
    // The pixel bytes a file of that layout holds, or none when no picture can have that layout;
    // like ImageSizeFor but for pictures of any size, which a reader then reduces.
    static std::optional<std::size_t> StoredImageSize(const DibLayout& layout);

    // 1, 2, 4 or 8: the reduction at which a picture of that size is kept; none beyond 1/8.
    static std::optional<int> ReductionFor(std::int32_t width, std::int32_t height);
    // A side once reduced: rounded up, as libjpeg rounds its scaled sizes.
    static std::int32_t ReducedSide(std::int32_t side, int reduction);

    // Bytes of one padded pixel row.
    static std::size_t RowLength(std::int32_t width, int bitCount);

    std::int32_t Width() const;
    std::int32_t Height() const;
    int BitCount() const;
    std::uint32_t ColorsUsed() const;
    std::uint32_t ImageSize() const;
    std::size_t RowLength() const { return RowLength(Width(), BitCount()); }

    std::uint8_t* ColorTable() { return m_block.data() + kHeaderSize; }
    const std::uint8_t* ColorTable() const { return m_block.data() + kHeaderSize; }
    std::uint8_t* Pixels() { return ColorTable() + 4 * ColorsUsed(); }
    const std::uint8_t* Pixels() const { return ColorTable() + 4 * ColorsUsed(); }
    // Row 0 is the bottom row.
    std::uint8_t* Row(std::int32_t fromBottom) {
        return Pixels() + RowLength() * static_cast<std::size_t>(fromBottom);
    }
    const std::uint8_t* Row(std::int32_t fromBottom) const {
        return Pixels() + RowLength() * static_cast<std::size_t>(fromBottom);
    }

    // The whole block: header, colour table, pixels.
    const std::vector<std::uint8_t>& Block() const { return m_block; }

    // The colour at (x, y), y counted from the top row. A palette index beyond the table is black.
    ColorRef PixelAt(std::int32_t x, std::int32_t y) const;
    // Every pixel as 0xFFRRGGBB, top row first: what a drawing layer can wrap directly.
    std::vector<std::uint32_t> ToArgb32() const;

private:
    explicit DibImage(std::vector<std::uint8_t> block) : m_block(std::move(block)) {}

    std::uint32_t Field32(std::size_t offset) const;
    ColorRef ColourInRow(const std::uint8_t* row, std::size_t column) const;

    std::vector<std::uint8_t> m_block;
};
