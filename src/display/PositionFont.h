#pragma once

#include <string>
#include <string_view>

#include "display/Canvas.h"

// Points to pixels at the canvas's vertical resolution: size * dpi / 72, rounded half away from zero.
int PointsToPixels(int points, int dpiY);

// The font of a line position or a fitted text: bold, `size` points high at the canvas's
// resolution. Face matching is the canvas's affair; a face the system lacks gets its closest match.
FontSpec CreatePositionFont(const Canvas& canvas, int size, std::string_view faceName);
