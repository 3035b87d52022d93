#pragma once

#include <optional>
#include <string>

#include "image/DibImage.h"

// Loads a BMP or JPEG picture, choosing the reader by the file's first bytes; the name's extension
// plays no part. None for an empty path, a missing file, anything but a regular file (a FIFO
// would block the open) or anything that does not decode.
std::optional<DibImage> LoadImageFile(const std::string& path);
