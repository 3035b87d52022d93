#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "image/DibImage.h"

// Uncompressed BMP files with the 40-byte (or longer) information header or the old 12-byte core
// header, at 1, 4, 8, 16, 24 or 32 bits per pixel. Rows stored top-down are turned bottom-up.
// A picture of more than DibImage::kMaxPixels pixels is read reduced (DibImage::ReductionFor) into
// 24 bits, every second, fourth or eighth pixel of every such row. Anything else, or a file
// shorter than its header says, gives none.
std::optional<DibImage> ReadBmpFile(const std::string& path);
// The same from an open file, whose bytes start at offset 0.
std::optional<DibImage> ReadBmpStream(std::FILE* in);
