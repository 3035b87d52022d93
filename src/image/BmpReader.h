#pragma once

#include <istream>
#include <optional>
#include <string>

#include "image/DibImage.h"

// Uncompressed BMP files with the 40-byte (or longer) information header or the old 12-byte core
// header, at 1, 4, 8, 16, 24 or 32 bits per pixel. Rows stored top-down are turned bottom-up.
// Anything else, or a file shorter than its header says, gives none.
std::optional<DibImage> ReadBmpFile(const std::string& path);
std::optional<DibImage> ReadBmpStream(std::istream& in);
