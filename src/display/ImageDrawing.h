#pragma once

#include <memory>

#include "display/Canvas.h"
#include "display/ImageFit.h"

// Draws the whole image at the height of `box`, aspect ratio kept, against the aligned edge. A
// missing image or one of no height draws nothing.
void DrawImageFitted(Canvas& canvas, const std::shared_ptr<const DibImage>& image, const Rect& box,
                     ImageAlign align);
