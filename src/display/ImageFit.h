#pragma once

#include <optional>

#include "base/Rect.h"

// Where a picture goes in a box: against which edge when it is narrower (or wider) than the box.
enum class ImageAlign {
    Center,
    Right,
    Left,
};

// The rectangle a picture of that size takes when drawn at the box's height with its aspect ratio
// kept. A picture wider than the box extends past it, to both sides when centred. None for a picture
// of no height.
std::optional<Rect> FitImage(int imageWidth, int imageHeight, const Rect& box, ImageAlign align);
