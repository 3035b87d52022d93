#pragma once

#include "display/Canvas.h"

// `colour` with every channel changed by `amount` of itself (-0.3: 30 % darker), truncated.
ColorRef ShadeColour(ColorRef colour, double amount);

// Fills `rect` as a bar lit along its middle: two vertical gradients from the shaded colour at
// the top and bottom edges to `colour` at the middle line.
void FillShaded(Canvas& canvas, const Rect& rect, ColorRef colour, double amount);
