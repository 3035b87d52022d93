// BMP files from anywhere: the reader refuses or decodes every input without reading outside its
// own buffers, and every decoded picture is drawable.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "DrawableCheck.h"
#include "image/BmpReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    if (const std::optional<DibImage> image = ReadBmpStream(in)) {
        CheckDrawable(*image);
    }
    return 0;
}
