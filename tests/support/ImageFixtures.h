#pragma once

// Writes the pictures the image tests, benchmarks and fuzz seeds decode: JPEG files through
// libjpeg's compression interface and BMP files byte by byte.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace fixtures {

using Bytes = std::vector<std::uint8_t>;

// Samples of a picture, top row first, `components` bytes per pixel (1 grey, 3 RGB, 4 CMYK).
struct Samples {
    int width = 0;
    int height = 0;
    int components = 3;
    Bytes data;

    // Every pixel set to the same sample values.
    static Samples Filled(int width, int height, const Bytes& pixel) {
        Samples samples{width, height, static_cast<int>(pixel.size()), {}};
        for (int i = 0; i < width * height; ++i) {
            samples.data.insert(samples.data.end(), pixel.begin(), pixel.end());
        }
        return samples;
    }

    void Set(int x, int y, const Bytes& pixel) {
        std::copy(pixel.begin(), pixel.end(), data.begin() + (y * width + x) * components);
    }
};

enum class AdobeMarker {
    Written,
    Left,
};

struct JpegOptions {
    AdobeMarker adobe = AdobeMarker::Written;
    bool progressive = false;
    // Exact: quality 100 and colour samples stored as given, so that blocks of 8 x 8 equal pixels
    // come back exactly. Otherwise the file is made as cameras and editors make photos: YCbCr with
    // subsampled colour at this quality.
    bool exact = true;
    int quality = 85;
};

inline Bytes JpegBytes(const Samples& samples, const JpegOptions& options = {}) {
    jpeg_compress_struct encoder{};
    jpeg_error_mgr errors{};
    encoder.err = jpeg_std_error(&errors);
    jpeg_create_compress(&encoder);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&encoder, &buffer, &size);
    encoder.image_width = static_cast<JDIMENSION>(samples.width);
    encoder.image_height = static_cast<JDIMENSION>(samples.height);
    encoder.input_components = samples.components;
    encoder.in_color_space = samples.components == 1   ? JCS_GRAYSCALE
                             : samples.components == 4 ? JCS_CMYK
                                                       : JCS_RGB;
    jpeg_set_defaults(&encoder);
    if (options.exact) {
        jpeg_set_colorspace(&encoder, encoder.in_color_space);
        jpeg_set_quality(&encoder, 100, TRUE);
    } else {
        jpeg_set_quality(&encoder, options.quality, TRUE);
    }
    if (samples.components != 1) {
        encoder.write_Adobe_marker = options.adobe == AdobeMarker::Written;
    }
    if (options.progressive) {
        jpeg_simple_progression(&encoder);
    }
    jpeg_start_compress(&encoder, TRUE);
    const auto stride = static_cast<size_t>(samples.width * samples.components);
    while (encoder.next_scanline < encoder.image_height) {
        auto* row = const_cast<JSAMPLE*>(samples.data.data() + encoder.next_scanline * stride);
        jpeg_write_scanlines(&encoder, &row, 1);
    }
    jpeg_finish_compress(&encoder);
    jpeg_destroy_compress(&encoder);
    Bytes bytes(buffer, buffer + size);
    std::free(buffer);
    return bytes;
}

// The same file claiming another size in its frame header.
inline Bytes WithFrameSize(Bytes jpeg, int width, int height) {
    for (size_t i = 0; i + 8 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
            jpeg[i + 5] = static_cast<std::uint8_t>(height >> 8);
            jpeg[i + 6] = static_cast<std::uint8_t>(height);
            jpeg[i + 7] = static_cast<std::uint8_t>(width >> 8);
            jpeg[i + 8] = static_cast<std::uint8_t>(width);
            break;
        }
    }
    return jpeg;
}

struct BmpColor {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
};

// A BMP file described field by field, so that a test can state exactly what a file claims.
struct BmpSpec {
    // 12 (old core header), 40, or longer headers such as 108.
    std::uint32_t headerSize = 40;
    std::int32_t width = 1;
    std::int32_t height = 1;
    std::uint16_t bitCount = 24;
    std::uint32_t compression = 0;
    // 0: left for the reader to compute.
    std::uint32_t imageSize = 0;
    // Written to the colours-used field; the palette below is written whatever this says.
    std::uint32_t colorsUsed = 0;
    std::vector<BmpColor> palette;
    // Unset: the offset of the pixels as written; a value (0 included) is written as it is.
    std::optional<std::uint32_t> pixelOffset;
    // Pixel bytes exactly as they follow in the file (rows padded by the test).
    Bytes pixels;
};

inline void Put(Bytes& bytes, std::uint64_t value, int size) {
    for (int i = 0; i < size; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

inline Bytes BmpBytes(const BmpSpec& spec) {
    const bool core = spec.headerSize == 12;
    const std::uint32_t tableSize = static_cast<std::uint32_t>(spec.palette.size()) * (core ? 3 : 4);
    const std::uint32_t pixelsAt = 14 + spec.headerSize + tableSize;
    Bytes bytes = {'B', 'M'};
    Put(bytes, pixelsAt + spec.pixels.size(), 4);
    Put(bytes, 0, 4);
    Put(bytes, spec.pixelOffset.value_or(pixelsAt), 4);
    Put(bytes, spec.headerSize, 4);
    if (core) {
        Put(bytes, static_cast<std::uint16_t>(spec.width), 2);
        Put(bytes, static_cast<std::uint16_t>(spec.height), 2);
        Put(bytes, 1, 2);
        Put(bytes, spec.bitCount, 2);
    } else {
        Put(bytes, static_cast<std::uint32_t>(spec.width), 4);
        Put(bytes, static_cast<std::uint32_t>(spec.height), 4);
        Put(bytes, 1, 2);
        Put(bytes, spec.bitCount, 2);
        Put(bytes, spec.compression, 4);
        Put(bytes, spec.imageSize, 4);
        Put(bytes, 2835, 4);
        Put(bytes, 2835, 4);
        Put(bytes, spec.colorsUsed, 4);
        Put(bytes, 0, 4);
        bytes.resize(14 + spec.headerSize, 0);
    }
    for (const BmpColor& colour : spec.palette) {
        bytes.insert(bytes.end(), {colour.blue, colour.green, colour.red});
        if (!core) {
            bytes.push_back(0);
        }
    }
    bytes.insert(bytes.end(), spec.pixels.begin(), spec.pixels.end());
    return bytes;
}

inline void WriteFile(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline Bytes Concat(Bytes first, const Bytes& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

} // namespace fixtures
