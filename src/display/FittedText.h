#pragma once

#include <string_view>

#include "display/Canvas.h"

// Draws `text` centred on one line in `rect`, in the largest bold "Verdana" from 250 down to 11
// points at which `measure` (or `text` itself when `measure` is empty) fits strictly inside the
// rectangle. Draws nothing when even 11 points is too big. Returns whether it drew.
bool DrawFittedText(Canvas& canvas, const Rect& rect, std::string_view text, std::string_view measure = {});
