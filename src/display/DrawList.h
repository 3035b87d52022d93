#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/ColorRef.h"
#include "base/Rect.h"

// A screen as a page replays it: one message per drawing, little-endian, read by the page's
// script. It starts with "BVD", a version byte, and the width and height (u16 each); each
// operation follows as its code byte and its fields:
//   Fill    rect, rgb                      a filled rectangle
//   Rows    rect, rgb per row, top first   a rectangle filled row by row (gradients)
//   Font    u16 font file, u16 pixel height, u8 flags (1: embolden)   for the texts that follow
//   Colour  rgb                            for the texts that follow
//   Text    clip rect, i16 x, i16 baseline, u16 length, UTF-8 text
//   Image   u32 picture, destination rect, source rect (counted from the picture's top-left)
// A rect is four i16 (left, top, right, bottom; right and bottom exclusive), rgb three bytes.
// Font and Colour are written only when they change.
enum class DrawOp : std::uint8_t {
    Fill = 1,
    Rows = 2,
    Font = 3,
    Colour = 4,
    Text = 5,
    Image = 6,
};

inline constexpr std::string_view kDrawListMagic = "BVD";
inline constexpr std::uint8_t kDrawListVersion = 1;
// The font file of a text no file is known for.
inline constexpr std::uint16_t kNoFontFile = 0xFFFF;

// Writes one message. Coordinates beyond the i16 range are clamped to it.
class CDrawListWriter {
public:
    CDrawListWriter(int width, int height);

    void Fill(const Rect& rect, ColorRef colour);
    // Row by row from `top` to `bottom`, as every canvas fills a vertical gradient.
    void Gradient(const Rect& rect, ColorRef top, ColorRef bottom);
    void Font(std::uint16_t file, int pixelHeight, bool embolden);
    void Colour(ColorRef colour);
    void Text(const Rect& clip, int x, int baseline, std::string_view utf8);
    void Image(std::uint32_t picture, const Rect& destination, const Rect& source);

    const std::string& Bytes() const { return m_bytes; }

private:
    struct FontKey {
        std::uint16_t file = 0;
        int pixelHeight = 0;
        bool embolden = false;
        bool operator==(const FontKey&) const = default;
    };

    // The rectangle as its fields hold it: each coordinate clamped to the i16 range.
    static Rect InFieldRange(const Rect& rect);
    void Op(DrawOp op);
    void U8(std::uint8_t value);
    void U16(std::uint32_t value);
    void I16(int value);
    void U32(std::uint32_t value);
    void Rgb(ColorRef colour);
    void RectField(const Rect& rect);

    std::string m_bytes;
    bool m_hasFont = false;
    FontKey m_font;
    bool m_hasColour = false;
    ColorRef m_colour = 0;
};
