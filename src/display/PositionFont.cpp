#include "display/PositionFont.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

int PointsToPixels(int points, int dpiY) {
    const std::int64_t product = static_cast<std::int64_t>(points) * dpiY;
    const std::int64_t half = product >= 0 ? 36 : -36;
    return static_cast<int>((product + half) / 72);
}

FontSpec CreatePositionFont(const Canvas& canvas, int size, std::string_view faceName) {
    return FontSpec{std::string(faceName), PointsToPixels(size, canvas.LogicalDpiY()), kFontWeightBold};
}

double RowTextScale(const Rect& row) {
    const double byHeight = static_cast<double>(std::max(row.Height(), 0)) / kDesignRow.height;
    const double byWidth = static_cast<double>(std::max(row.Width(), 0)) / kDesignRow.width;
    return std::min(byHeight, byWidth);
}

FontSpec ScaledPositionFont(int size, std::string_view faceName, double scale) {
    const double pixels = static_cast<double>(size) * kDesignDpi / 72 * scale;
    return FontSpec{std::string(faceName), static_cast<int>(std::lround(pixels)), kFontWeightBold};
}
