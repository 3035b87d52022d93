// Where a single line of text lands under the alignment bits, and the rows of a gradient.
#include "display/Canvas.h"

// Centring wins when both the centre and right or bottom bits are set. The box is not clipped: a
// text 120 wide centred in 0 to 100 gets left -10 and right 110.
Rect PlaceSingleLine(const Rect& rect, Size extent, unsigned format) {
    Rect box;
    if (format & DT_CENTER) {
        box.left = rect.left + (rect.Width() - extent.width) / 2;
    } else if (format & DT_RIGHT) {
        box.left = rect.right - extent.width;
    } else {
        box.left = rect.left;
    }
    if (format & DT_VCENTER) {
        box.top = rect.top + (rect.Height() - extent.height) / 2;
    } else if (format & DT_BOTTOM) {
        box.top = rect.bottom - extent.height;
    } else {
        box.top = rect.top;
    }
    box.right = box.left + extent.width;
    box.bottom = box.top + extent.height;
    return box;
}

namespace {

// Needs at least two rows, which the caller ensures. From 0 to 255, row 1 of 3 gives 65280 * 1 / 2
// = 32640, and 32640 / 256 = 127.
int InterpolateChannel(int top, int bottom, int row, int rows) {
    const long top16 = top * 256L;
    const long bottom16 = bottom * 256L;
    return static_cast<int>((top16 + (bottom16 - top16) * row / (rows - 1)) / 256);
}

} // namespace

ColorRef GradientRowColour(ColorRef top, ColorRef bottom, int row, int rows) {
    if (rows <= 1) {
        return top;
    }
    return MakeRgb(InterpolateChannel(RedOf(top), RedOf(bottom), row, rows),
                   InterpolateChannel(GreenOf(top), GreenOf(bottom), row, rows),
                   InterpolateChannel(BlueOf(top), BlueOf(bottom), row, rows));
}
