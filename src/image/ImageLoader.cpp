// Loads a BMP or JPEG picture, the reader chosen by the file's first bytes.
#include "image/ImageLoader.h"

#include "image/BmpReader.h"
#include "image/JpegReader.h"
#include "platform/Files.h"

namespace {

// Leaves the file at its start.
bool StartsLikeBmp(std::FILE* file) {
    char start[14];
    // A file shorter than 14 bytes counts as not BMP.
    const bool bmp =
        std::fread(start, 1, sizeof start, file) == sizeof start && start[0] == 'B' && start[1] == 'M';
    std::rewind(file);
    return bmp;
}

} // namespace

std::optional<DibImage> LoadImageFile(const std::string& path) {
    const FileHandle file = path.empty() ? nullptr : OpenRegularFile(path);
    if (!file) {
        return std::nullopt;
    }
    return StartsLikeBmp(file.get()) ? ReadBmpStream(file.get()) : ReadJpegStream(file.get());
}
