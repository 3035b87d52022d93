// Writes the seed pictures of fuzz/corpus/BmpReader and fuzz/corpus/JpegReader:
//   brevane-image-seeds <bmp folder> <jpeg folder>
#include <cstdio>
#include <string>

#include "support/ImageFixtures.h"

namespace {

using namespace fixtures;

// Each later spec starts as a copy of an earlier one, so a change to rgb or indexed carries over
// into the files derived from it.
void WriteBmpSeeds(const std::string& folder) {
    BmpSpec rgb;
    rgb.width = 3;
    rgb.height = 2;
    // BMP rows are padded to four bytes: three 24-bit pixels take 9 bytes, stored as 12, and two
    // rows make 24.
    rgb.pixels = Bytes(24, 0x80);
    WriteFile(folder + "/rgb24.bmp", BmpBytes(rgb));

    BmpSpec topDown = rgb;
    // A negative height marks rows stored top first; the pixel bytes stay the same.
    topDown.height = -2;
    WriteFile(folder + "/top-down.bmp", BmpBytes(topDown));

    BmpSpec indexed;
    indexed.width = 5;
    indexed.height = 2;
    indexed.bitCount = 8;
    indexed.colorsUsed = 3;
    indexed.palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    // Five indices and three padding bytes per row; the indices stay below the three palette
    // entries.
    indexed.pixels = {0, 1, 2, 1, 0, 0, 0, 0, 2, 2, 1, 1, 0, 0, 0, 0};
    WriteFile(folder + "/indexed8.bmp", BmpBytes(indexed));

    BmpSpec core = indexed;
    core.headerSize = 12;
    core.colorsUsed = 0;
    // The 12-byte header has no field for a colour count, so an 8-bit picture needs all 256
    // entries.
    core.palette.resize(256);
    WriteFile(folder + "/core-header.bmp", BmpBytes(core));

    BmpSpec longHeader = indexed;
    longHeader.headerSize = 108;
    WriteFile(folder + "/header108.bmp", BmpBytes(longHeader));

    BmpSpec mono;
    mono.width = 9;
    mono.height = 2;
    mono.bitCount = 1;
    mono.colorsUsed = 2;
    mono.palette = {{0, 0, 0}, {255, 255, 255}};
    // Nine one-bit pixels need two bytes, padded to four; the ninth is the top bit of the second
    // byte, set by 0x80 in the first row.
    mono.pixels = {0xA5, 0x80, 0, 0, 0x5A, 0x00, 0, 0};
    WriteFile(folder + "/mono.bmp", BmpBytes(mono));

    BmpSpec direct = rgb;
    direct.bitCount = 32;
    direct.pixels = Bytes(24, 0x40);
    direct.pixelOffset = 0;
    WriteFile(folder + "/rgb32.bmp", BmpBytes(direct));

    BmpSpec highColour = rgb;
    highColour.bitCount = 16;
    // Three 16-bit pixels take 6 bytes, padded to 8 per row.
    highColour.pixels = Bytes(16, 0x21);
    WriteFile(folder + "/rgb16.bmp", BmpBytes(highColour));
}

Samples Gradient(int width, int height, int components) {
    Samples samples = Samples::Filled(width, height, Bytes(static_cast<size_t>(components), 0));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Bytes pixel;
            for (int c = 0; c < components; ++c) {
                // The cast wraps modulo 256: at x 7, y 7, c 3 the sum 348 is stored as 92.
                pixel.push_back(static_cast<std::uint8_t>(x * 16 + y * 8 + c * 60));
            }
            samples.Set(x, y, pixel);
        }
    }
    return samples;
}

void WriteJpegSeeds(const std::string& folder) {
    WriteFile(folder + "/grey.jpg", JpegBytes(Gradient(8, 8, 1)));
    WriteFile(folder + "/rgb.jpg", JpegBytes(Gradient(16, 8, 3)));
    WriteFile(folder + "/rgb-progressive.jpg", JpegBytes(Gradient(16, 16, 3), {.progressive = true}));
    WriteFile(folder + "/cmyk-adobe.jpg", JpegBytes(Gradient(8, 8, 4), {.adobe = AdobeMarker::Written}));
    WriteFile(folder + "/cmyk-plain.jpg", JpegBytes(Gradient(8, 8, 4), {.adobe = AdobeMarker::Left}));
    // With 17 rows the height is no multiple of the 8-pixel JPEG block, so the last blocks are
    // partly filled.
    WriteFile(folder + "/photo.jpg", JpegBytes(Gradient(24, 17, 3), {.exact = false}));
    // Seven zero bytes put the JPEG start marker at offset 7.
    WriteFile(folder + "/leading-junk.jpg", Concat(Bytes(7, 0), JpegBytes(Gradient(8, 8, 3))));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <bmp folder> <jpeg folder>\n", argv[0]);
        return 2;
    }
    WriteBmpSeeds(argv[1]);
    WriteJpegSeeds(argv[2]);
    return 0;
}
