#pragma once

#include <string>
#include <string_view>

#include "display/Canvas.h"

// How a font stands on a page that replays the drawing: its line height and ascent in pixels, the
// font file the page loads for it, and whether the page must embolden that file itself (the face
// has no bold file of its own).
struct CFontMetrics {
    int height = 0;
    int ascent = 0;
    // Empty: no file is known, the page falls back to its own sans-serif face.
    std::string file;
    bool embolden = false;
};

// Measures text as the page will draw it: with the font files it loads. The Qt layer answers with
// the same fonts the window measures with.
class ITextMetrics {
public:
    virtual ~ITextMetrics() = default;
    virtual CFontMetrics Font(const FontSpec& font) = 0;
    // The advance width of one line of Windows-1252 text.
    virtual int Width(const FontSpec& font, std::string_view text) = 0;
};
