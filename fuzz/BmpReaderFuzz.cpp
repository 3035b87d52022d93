// BMP files from anywhere: the reader refuses or decodes every input without reading outside its
// own buffers, and every decoded picture is drawable.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "DrawableCheck.h"
#include "image/BmpReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // fmemopen refuses an empty buffer.
    if (size == 0) {
        return 0;
    }
    std::FILE* in = fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
    if (!in) {
        return 0;
    }
    const std::optional<DibImage> image = ReadBmpStream(in);
    std::fclose(in);
    if (image) {
        CheckDrawable(*image);
    }
    return 0;
}
