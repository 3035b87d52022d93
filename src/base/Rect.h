#pragma once

#include <cstdint>

// A rectangle in pixels, right and bottom exclusive, as window and screen geometry is given.
struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    std::int32_t Width() const { return right - left; }
    std::int32_t Height() const { return bottom - top; }

    bool operator==(const Rect&) const = default;
};
