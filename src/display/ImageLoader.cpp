/*
 * Picks the reader by a file's first bytes, not its extension; whatever is not a bitmap goes to
 * the JPEG reader.
 */
#include "display/ImageLoader.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "display/BmpReader.h"
#include "display/JpegReader.h"

namespace {

bool StartsLikeBmp(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    char start[14];
    // A file shorter than 14 bytes fails the read and counts as no bitmap.
    return in.read(start, sizeof start) && start[0] == 'B' && start[1] == 'M';
}

} // namespace

std::optional<DibImage> LoadImageFile(const std::string& path) {
    const std::filesystem::path file(path);
    std::error_code error;
    if (path.empty() || !std::filesystem::exists(file, error)) {
        return std::nullopt;
    }
    return StartsLikeBmp(file) ? ReadBmpFile(path) : ReadJpegFile(path);
}
