#pragma once

#include <string>
#include <string_view>

#include "base/Rect.h"
#include "display/Canvas.h"

// Points to pixels at the canvas's vertical resolution: size * dpi / 72, rounded half away from zero.
int PointsToPixels(int points, int dpiY);

// The font of a line position or a fitted text: bold, `size` points high at the canvas's
// resolution. Face matching is the canvas's affair; a face the system lacks gets its closest match.
FontSpec CreatePositionFont(const Canvas& canvas, int size, std::string_view faceName);

// Line layouts are designed on a row of 5 lines of a 1920 x 1080 screen, their points at 96 dpi.
inline constexpr Size kDesignRow{1920, 216};
inline constexpr int kDesignDpi = 96;

// How much a row's texts grow or shrink when they follow the line height: as the row's height to
// the design row's, but never more than its width allows, so that every position keeps the room
// it was designed with and a narrow window does not push texts into each other.
double RowTextScale(const Rect& row);

// A position's font when the texts follow the line height: bold, `size` points at the design
// resolution times `scale`, whatever the canvas's resolution.
FontSpec ScaledPositionFont(int size, std::string_view faceName, double scale);
