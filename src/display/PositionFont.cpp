#include "display/PositionFont.h"

#include <cstdint>

int PointsToPixels(int points, int dpiY) {
    const std::int64_t product = static_cast<std::int64_t>(points) * dpiY;
    const std::int64_t half = product >= 0 ? 36 : -36;
    return static_cast<int>((product + half) / 72);
}

FontSpec CreatePositionFont(const Canvas& canvas, int size, std::string_view faceName) {
    return FontSpec{std::string(faceName), PointsToPixels(size, canvas.LogicalDpiY()), kFontWeightBold};
}
