// Reads uncompressed BMP files of every usual depth, reduced when they are too large.
#include "image/BmpReader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>

#include "platform/Files.h"

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kInfoHeaderSize = 40;

std::uint16_t Get16(const std::uint8_t* bytes) {
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

std::uint32_t Get32(const std::uint8_t* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

bool ReadExactly(std::FILE* in, void* into, std::size_t count) {
    return std::fread(into, 1, count, in) == count;
}

bool SeekTo(std::FILE* in, std::uint64_t offset) {
    return offset <= static_cast<std::uint64_t>(INT64_MAX) &&
           SeekFile(in, static_cast<std::int64_t>(offset), SEEK_SET);
}

// What the header says, in the terms of the information header.
struct BmpHeader {
    std::uint32_t sizeInFile = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t bitCount = 0;
    std::uint32_t compression = 0;
    std::uint32_t imageSize = 0;
    std::uint32_t colorsUsed = 0;

    bool IsCore() const { return sizeInFile == kCoreHeaderSize; }
    bool IsTopDown() const { return height < 0; }
};

std::optional<BmpHeader> ReadHeader(std::FILE* in) {
    std::array<std::uint8_t, kInfoHeaderSize> bytes{};
    if (!ReadExactly(in, bytes.data(), kCoreHeaderSize)) {
        return std::nullopt;
    }
    BmpHeader header;
    header.sizeInFile = Get32(bytes.data());
    if (header.IsCore()) {
        header.width = Get16(bytes.data() + 4);
        header.height = Get16(bytes.data() + 6);
        header.bitCount = Get16(bytes.data() + 10);
        return header;
    }
    // Shorter information headers are not a layout whose colour table could be found.
    if (header.sizeInFile < kInfoHeaderSize || !SeekTo(in, kFileHeaderSize) ||
        !ReadExactly(in, bytes.data(), kInfoHeaderSize)) {
        return std::nullopt;
    }
    header.width = static_cast<std::int32_t>(Get32(bytes.data() + 4));
    header.height = static_cast<std::int32_t>(Get32(bytes.data() + 8));
    header.bitCount = Get16(bytes.data() + 14);
    header.compression = Get32(bytes.data() + 16);
    header.imageSize = Get32(bytes.data() + 20);
    header.colorsUsed = Get32(bytes.data() + 32);
    return header;
}

// Only the low 16 bits of the stored count count; a count of 0 means the full palette of an indexed
// depth and no table for direct colour.
std::uint32_t ColorCount(const BmpHeader& header) {
    const std::uint32_t stated = header.colorsUsed & 0xFFFF;
    if (stated != 0) {
        return stated;
    }
    return header.bitCount <= 8 ? 1u << header.bitCount : 0;
}

std::optional<DibLayout> LayoutOf(const BmpHeader& header) {
    // Bit fields and run-length coding are not decoded; drawing them as plain rows would be garbage.
    if (header.compression != 0 || header.height < -DibImage::kMaxDimension) {
        return std::nullopt;
    }
    DibLayout layout;
    layout.width = header.width;
    layout.height = header.IsTopDown() ? -header.height : header.height;
    layout.bitCount = header.bitCount;
    layout.colorCount = ColorCount(header);
    layout.imageSize = header.imageSize;
    return layout;
}

bool ReadColorTable(std::FILE* in, const BmpHeader& header, DibImage& image) {
    const std::uint32_t count = image.ColorsUsed();
    std::uint8_t* table = image.ColorTable();
    // The table follows the header as the file states its size, whatever part of it was read.
    if (!SeekTo(in, kFileHeaderSize + header.sizeInFile)) {
        return false;
    }
    if (!header.IsCore()) {
        return ReadExactly(in, table, 4 * static_cast<std::size_t>(count));
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        if (!ReadExactly(in, table + 4 * i, 3)) {
            return false;
        }
    }
    return true;
}

void FlipRows(DibImage& image) {
    const std::size_t length = image.RowLength();
    for (std::int32_t top = 0, bottom = image.Height() - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(image.Row(top), image.Row(top) + length, image.Row(bottom));
    }
}

// Whether the file is long enough for the stated pixels, so that a short file claiming a huge
// picture is refused before its block is allocated.
bool HoldsPixels(std::uint64_t fileSize, std::uint32_t pixelOffset, const BmpHeader& header,
                 const DibLayout& layout) {
    const std::optional<std::size_t> imageSize = DibImage::StoredImageSize(layout);
    if (!imageSize) {
        return false;
    }
    const std::uint64_t entrySize = header.IsCore() ? 3 : 4;
    const std::uint64_t start =
        pixelOffset != 0 ? pixelOffset : kFileHeaderSize + header.sizeInFile + entrySize * layout.colorCount;
    return start + *imageSize <= fileSize;
}

std::uint64_t StreamSize(std::FILE* in) {
    const std::int64_t size = SeekFile(in, 0, SEEK_END) ? FilePosition(in) : -1;
    std::rewind(in);
    return size < 0 ? 0 : static_cast<std::uint64_t>(size);
}

// What a reading needs besides the file: where the pixels start and how they are laid out.
struct BmpSource {
    BmpHeader header;
    DibLayout layout;
    std::uint32_t pixelOffset = 0;
};

// The picture at its own size: its pixels read in one go.
std::optional<DibImage> ReadWhole(std::FILE* in, const BmpSource& source) {
    std::optional<DibImage> image = DibImage::Create(source.layout);
    if (!image || !ReadColorTable(in, source.header, *image)) {
        return std::nullopt;
    }
    if (source.pixelOffset != 0 && !SeekTo(in, source.pixelOffset)) {
        return std::nullopt;
    }
    if (!ReadExactly(in, image->Pixels(), image->ImageSize())) {
        return std::nullopt;
    }
    if (source.header.IsTopDown()) {
        FlipRows(*image);
    }
    return image;
}

// A picture too large to keep: every `reduction`-th pixel of every `reduction`-th row, counted
// from the top left, into a 24-bit picture, one stored row in memory at a time. Dropping rows and
// columns is what the drawing does when it shrinks a picture, so the result looks the same.
std::optional<DibImage> ReadReduced(std::FILE* in, const BmpSource& source, int reduction) {
    const std::int32_t width = source.layout.width;
    const std::int32_t height = source.layout.height;
    DibLayout rowLayout = source.layout;
    rowLayout.height = 1;
    rowLayout.imageSize = 0;
    // One stored row with the file's colour table, read through the picture's own colour rules.
    std::optional<DibImage> row = DibImage::Create(rowLayout);
    std::optional<DibImage> image = DibImage::Create(
        {DibImage::ReducedSide(width, reduction), DibImage::ReducedSide(height, reduction), 24, 0, 0});
    if (!row || !image || !ReadColorTable(in, source.header, *row)) {
        return std::nullopt;
    }
    if (source.pixelOffset != 0 && !SeekTo(in, source.pixelOffset)) {
        return std::nullopt;
    }
    const std::size_t rowLength = row->RowLength();
    for (std::int32_t stored = 0; stored < height; ++stored) {
        const std::int32_t fromTop = source.header.IsTopDown() ? stored : height - 1 - stored;
        if (fromTop % reduction != 0) {
            if (!SeekFile(in, static_cast<std::int64_t>(rowLength), SEEK_CUR)) {
                return std::nullopt;
            }
            continue;
        }
        if (!ReadExactly(in, row->Row(0), rowLength)) {
            return std::nullopt;
        }
        std::uint8_t* out = image->Row(image->Height() - 1 - fromTop / reduction);
        for (std::int32_t x = 0; x < image->Width(); ++x, out += 3) {
            const ColorRef colour = row->PixelAt(x * reduction, 0);
            out[0] = static_cast<std::uint8_t>(BlueOf(colour));
            out[1] = static_cast<std::uint8_t>(GreenOf(colour));
            out[2] = static_cast<std::uint8_t>(RedOf(colour));
        }
    }
    return image;
}

} // namespace

std::optional<DibImage> ReadBmpStream(std::FILE* in) {
    const std::uint64_t fileSize = StreamSize(in);
    std::array<std::uint8_t, kFileHeaderSize> fileHeader{};
    if (!ReadExactly(in, fileHeader.data(), fileHeader.size()) || fileHeader[0] != 'B' ||
        fileHeader[1] != 'M') {
        return std::nullopt;
    }
    BmpSource source;
    source.pixelOffset = Get32(fileHeader.data() + 10);
    const std::optional<BmpHeader> header = ReadHeader(in);
    if (!header) {
        return std::nullopt;
    }
    source.header = *header;
    const std::optional<DibLayout> layout = LayoutOf(*header);
    if (!layout || !HoldsPixels(fileSize, source.pixelOffset, *header, *layout)) {
        return std::nullopt;
    }
    source.layout = *layout;
    const std::optional<int> reduction = DibImage::ReductionFor(layout->width, layout->height);
    if (!reduction) {
        return std::nullopt;
    }
    return *reduction == 1 ? ReadWhole(in, source) : ReadReduced(in, source, *reduction);
}

std::optional<DibImage> ReadBmpFile(const std::string& path) {
    const FileHandle file = OpenRegularFile(path);
    if (!file) {
        return std::nullopt;
    }
    return ReadBmpStream(file.get());
}
