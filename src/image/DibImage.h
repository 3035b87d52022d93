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
    // Larger pictures are refused before anything is allocated, and so are pictures whose pixels
    // would take more than this at 4 bytes each once drawn.
    static constexpr std::size_t kMaxBlockSize = 256u << 20;

    // A zero-filled picture of that layout, or none when the layout is unusable: a side outside
    // 0 to 65535, a bit depth other than 1, 4, 8, 16, 24 or 32, more colours than an indexed
    // depth can address, an image size too small for the rows, or a block or a drawn copy over kMaxBlockSize.
    static std::optional<DibImage> Create(const DibLayout& layout);
    // The pixel bytes Create would give that layout, or none when Create would refuse it; lets a
    // reader check its input holds them before anything is allocated.
    static std::optional<std::size_t> ImageSizeFor(const DibLayout& layout);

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
