#pragma once

#include <cstddef>
#include <cstdlib>

#include "image/DibImage.h"

// A decoded picture must hold every byte its header promises, and every pixel must be readable.
// Large pictures (a short file may claim millions of pixels) are read at their corners only, which
// keeps the fuzzer fast and still reaches both ends of the block.
inline void CheckDrawable(const DibImage& image) {
    if (image.Block().size() < DibImage::kHeaderSize + 4 * image.ColorsUsed() + image.ImageSize() ||
        image.ImageSize() < image.RowLength() * static_cast<std::size_t>(image.Height())) {
        std::abort();
    }
    const std::size_t pixels =
        static_cast<std::size_t>(image.Width()) * static_cast<std::size_t>(image.Height());
    if (pixels <= (1u << 20)) {
        if (image.ToArgb32().size() != pixels) {
            std::abort();
        }
    } else {
        const std::int32_t right = image.Width() - 1;
        const std::int32_t bottom = image.Height() - 1;
        volatile ColorRef sink = image.PixelAt(0, 0) ^ image.PixelAt(right, 0) ^ image.PixelAt(0, bottom) ^
                                 image.PixelAt(right, bottom);
        (void)sink;
    }
}
