#include "image/ImageLoader.h"

#include <fstream>

#include "image/BmpReader.h"
#include "image/JpegReader.h"
#include "platform/Files.h"

namespace {

bool StartsLikeBmp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char start[14];
    return in.read(start, sizeof start) && start[0] == 'B' && start[1] == 'M';
}

} // namespace

std::optional<DibImage> LoadImageFile(const std::string& path) {
    if (path.empty() || !FileExists(path)) {
        return std::nullopt;
    }
    return StartsLikeBmp(path) ? ReadBmpFile(path) : ReadJpegFile(path);
}
