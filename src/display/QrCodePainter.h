#pragma once

#include "base/Rect.h"

class Canvas;
class CQrCode;

// The QR code as large as whole modules fit in the square, centred, dark on white with its quiet
// zone; the rest of the square stays as it was. Nothing when not even one pixel a module fits.
// Returns the rectangle painted.
Rect PaintQrCode(Canvas& canvas, const Rect& square, const CQrCode& code);
