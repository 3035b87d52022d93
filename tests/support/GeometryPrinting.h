/*
 * GoogleTest finds these PrintTo overloads through the argument's type and uses them in place of
 * its default byte dump for such values.
 */
#pragma once

#include <ostream>

#include "base/Rect.h"
#include "display/Canvas.h"

// Readable rectangles and fonts in test failure messages.
inline void PrintTo(const Rect& rect, std::ostream* out) {
    *out << "{" << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom << "}";
}

inline void PrintTo(const FontSpec& font, std::ostream* out) {
    *out << "{\"" << font.face << "\", " << font.pixelHeight << " px, weight " << font.weight << "}";
}
