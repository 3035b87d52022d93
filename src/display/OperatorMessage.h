#pragma once

#include <string_view>

#include "display/ScreenPainter.h"

class Canvas;

// The operator's message (from the remote) as a band across the middle of the screen, over
// whatever the mode shows: white text, as large as fits, on a shaded red bar. Nothing for an
// empty text.
void PaintOperatorMessage(Canvas& canvas, const CScreenFrame& frame, std::string_view text);

// Where the band lies on that frame.
Rect OperatorMessageRect(const CScreenFrame& frame);
