#pragma once

#include <cstdint>

// A colour as the settings files and the drawing code hold it: red in bits 0-7, green in 8-15,
// blue in 16-23, bits 24-31 zero.
using ColorRef = std::uint32_t;

constexpr ColorRef MakeRgb(int red, int green, int blue) {
    return static_cast<ColorRef>(red & 0xFF) | (static_cast<ColorRef>(green & 0xFF) << 8) |
           (static_cast<ColorRef>(blue & 0xFF) << 16);
}

constexpr int RedOf(ColorRef colour) {
    return static_cast<int>(colour & 0xFF);
}
constexpr int GreenOf(ColorRef colour) {
    return static_cast<int>((colour >> 8) & 0xFF);
}
constexpr int BlueOf(ColorRef colour) {
    return static_cast<int>((colour >> 16) & 0xFF);
}
