#pragma once

#include <string_view>

#include "display/ScreenPainter.h"

class Canvas;

// A QR code to the spectators' page with a line saying what it is for, in the program's language,
// beside it: at the right end of the sponsor band when there is one, else in the bottom right
// corner of the screen. Nothing without an address.
void PaintSpectatorCode(Canvas& canvas, const CScreenFrame& frame, std::string_view address);

// Where the code stands on that frame.
Rect SpectatorCodeRect(const CScreenFrame& frame);
