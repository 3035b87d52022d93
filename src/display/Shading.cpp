// Colours shaded lighter or darker, and bars lit along their middle.
#include "display/Shading.h"

#include <algorithm>

namespace {

// Adds to each colour channel a share of its own value and builds bars from two gradients that
// meet in the unshaded colour. The clamp matters when lightening: 200 with 0.5 gives 300, stored
// as 255.
int ShadeChannel(int value, double amount) {
    return std::clamp(static_cast<int>(value + amount * value), 0, 255);
}

} // namespace

ColorRef ShadeColour(ColorRef colour, double amount) {
    return MakeRgb(ShadeChannel(RedOf(colour), amount), ShadeChannel(GreenOf(colour), amount),
                   ShadeChannel(BlueOf(colour), amount));
}

void FillShaded(Canvas& canvas, const Rect& rect, ColorRef colour, double amount) {
    const ColorRef edge = ShadeColour(colour, amount);
    // Both halves use this line as their shared edge, so an odd height leaves no gap: from 0 to 25
    // they are 12 and 13 high.
    const int middle = (rect.top + rect.bottom) / 2;
    canvas.FillVerticalGradient({rect.left, rect.top, rect.right, middle}, edge, colour);
    canvas.FillVerticalGradient({rect.left, middle, rect.right, rect.bottom}, colour, edge);
}
