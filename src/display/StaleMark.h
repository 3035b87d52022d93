#pragma once

#include "base/Rect.h"
#include "results/LinkWatch.h"

class Canvas;

// Says on the public screen that the results may be old, in the stale mark's strip: at its right
// end a small square and the status text, dim, so that it does not draw the eye from the
// results; a softer square and text while the link is only silent. Nothing while the link is
// live or without a strip.
void PaintStaleMark(Canvas& canvas, const Rect& strip, const CLinkStatus& status);
