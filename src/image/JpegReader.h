#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "image/DibImage.h"

// Decodes a JPEG file into a 24-bit picture (8-bit with a grey table for grey files). Up to 18
// bytes before the start-of-image marker are skipped. A picture of more than DibImage::kMaxPixels
// pixels is decoded at the scale DibImage::ReductionFor gives. Any decoding error gives none,
// silently.
// One decoding runs at a time in the process.
std::optional<DibImage> ReadJpegFile(const std::string& path);
// The same from an open file, read from its current position.
std::optional<DibImage> ReadJpegStream(std::FILE* file);
