// The fonts of line positions, and how a row's texts follow the line height.
#include "display/PositionFont.h"

#include <algorithm>
#include <cmath>

#include "base/Numbers.h"

// Turns point sizes into bold pixel fonts, either by the canvas's resolution or by a scale that
// RowTextScale derives from the row.
int PointsToPixels(int points, int dpiY) {
    return MulDiv(points, dpiY, 72);
}

FontSpec CreatePositionFont(const Canvas& canvas, int size, std::string_view faceName) {
    return FontSpec{std::string(faceName), PointsToPixels(size, canvas.LogicalDpiY()), kFontWeightBold};
}

double RowTextScale(const Rect& row) {
    const double byHeight = static_cast<double>(std::max(row.Height(), 0)) / kDesignRow.height;
    const double byWidth = static_cast<double>(std::max(row.Width(), 0)) / kDesignRow.width;
    // The tighter side decides: a row of 960 x 216 gives min(1, 0.5), so 0.5.
    return std::min(byHeight, byWidth);
}

FontSpec ScaledPositionFont(int size, std::string_view faceName, double scale) {
    // 24 points at scale 0.5 give 24 * 96 / 72 * 0.5 = 16 pixels.
    const double pixels = static_cast<double>(size) * kDesignDpi / 72 * scale;
    return FontSpec{std::string(faceName), static_cast<int>(std::lround(pixels)), kFontWeightBold};
}
