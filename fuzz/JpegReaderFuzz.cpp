// JPEG files from anywhere: every input decodes or gives none, without leaks, reads outside
// buffers or undefined behaviour, and every decoded picture is drawable.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "DrawableCheck.h"
#include "image/JpegReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // fmemopen refuses an empty buffer.
    if (size == 0) {
        return 0;
    }
    std::FILE* file = fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
    if (!file) {
        return 0;
    }
    const std::optional<DibImage> image = ReadJpegStream(file);
    std::fclose(file);
    if (image) {
        CheckDrawable(*image);
    }
    return 0;
}
