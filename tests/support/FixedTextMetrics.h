#pragma once

#include "display/TextMetrics.h"

// Text extents the recording canvas also uses (half the pixel height per character, the pixel
// height high), with an ascent of four fifths, one font file per face and weight, and bold drawn
// by the page for faces named "*Thin".
class FixedTextMetrics : public ITextMetrics {
public:
    CFontMetrics Font(const FontSpec& font) override {
        const int pixels = font.pixelHeight < 0 ? -font.pixelHeight : font.pixelHeight;
        const bool thin = font.face.ends_with("Thin");
        const bool bold = font.weight >= kFontWeightBold && !thin;
        return {pixels, pixels * 4 / 5, "/fonts/" + font.face + (bold ? "-Bold" : "") + ".ttf",
                font.weight >= kFontWeightBold && thin};
    }
    int Width(const FontSpec& font, std::string_view text) override {
        const int pixels = font.pixelHeight < 0 ? -font.pixelHeight : font.pixelHeight;
        ++widthCalls;
        return static_cast<int>(text.size()) * pixels / 2;
    }

    int widthCalls = 0;
};
