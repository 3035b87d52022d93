// Writes the draw lists that the pages replay: a screen's drawing as one binary message.
#include "display/DrawList.h"

#include <algorithm>
#include <limits>

#include "display/Canvas.h"

CDrawListWriter::CDrawListWriter(int width, int height) {
    m_bytes.append(kDrawListMagic);
    U8(kDrawListVersion);
    U16(static_cast<std::uint32_t>(std::clamp(width, 0, 0xFFFF)));
    U16(static_cast<std::uint32_t>(std::clamp(height, 0, 0xFFFF)));
}

void CDrawListWriter::Fill(const Rect& rect, ColorRef colour) {
    Op(DrawOp::Fill);
    RectField(rect);
    Rgb(colour);
}

void CDrawListWriter::Gradient(const Rect& rect, ColorRef top, ColorRef bottom) {
    // The rows are those of the rectangle as written, within the fields' range, so that a page
    // reading one colour per row of it finds every one it expects; each row keeps its colour in
    // the whole gradient.
    const Rect written = InFieldRange(rect);
    const int rows = written.Height();
    if (rows <= 0 || written.Width() <= 0) {
        return;
    }
    Op(DrawOp::Rows);
    RectField(written);
    const int above = written.top - rect.top;
    for (int row = 0; row < rows; ++row) {
        Rgb(GradientRowColour(top, bottom, above + row, rect.Height()));
    }
}

void CDrawListWriter::Font(std::uint16_t file, int pixelHeight, bool embolden) {
    // The key holds the clamped height, so the comparison is between values as they are written.
    const FontKey key{file, std::clamp(pixelHeight, 0, 0xFFFF), embolden};
    // The flag is needed because a first request can equal the default key.
    if (m_hasFont && key == m_font) {
        return;
    }
    m_hasFont = true;
    m_font = key;
    Op(DrawOp::Font);
    U16(key.file);
    U16(static_cast<std::uint32_t>(key.pixelHeight));
    U8(embolden ? 1 : 0);
}

void CDrawListWriter::Colour(ColorRef colour) {
    // Black equals the initial value 0; without the flag a first black text would get no colour
    // operation.
    if (m_hasColour && colour == m_colour) {
        return;
    }
    m_hasColour = true;
    m_colour = colour;
    Op(DrawOp::Colour);
    Rgb(colour);
}

void CDrawListWriter::Text(const Rect& clip, int x, int baseline, std::string_view utf8) {
    // No line of a screen comes near this; a longer one is cut rather than misread.
    utf8 = utf8.substr(0, 0xFFFF);
    Op(DrawOp::Text);
    RectField(clip);
    I16(x);
    I16(baseline);
    // The length counts UTF-8 bytes, not characters: an "é" counts as 2.
    U16(static_cast<std::uint32_t>(utf8.size()));
    m_bytes.append(utf8);
}

void CDrawListWriter::Image(std::uint32_t picture, const Rect& destination, const Rect& source) {
    Op(DrawOp::Image);
    U32(picture);
    RectField(destination);
    RectField(source);
}

void CDrawListWriter::Op(DrawOp op) {
    U8(static_cast<std::uint8_t>(op));
}

void CDrawListWriter::U8(std::uint8_t value) {
    m_bytes.push_back(static_cast<char>(value));
}

void CDrawListWriter::U16(std::uint32_t value) {
    // Low byte first: 0x1234 goes out as 34 12.
    U8(static_cast<std::uint8_t>(value & 0xFF));
    U8(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

namespace {

int InI16Range(int value) {
    return std::clamp(value, static_cast<int>(std::numeric_limits<std::int16_t>::min()),
                      static_cast<int>(std::numeric_limits<std::int16_t>::max()));
}

} // namespace

Rect CDrawListWriter::InFieldRange(const Rect& rect) {
    return {InI16Range(rect.left), InI16Range(rect.top), InI16Range(rect.right), InI16Range(rect.bottom)};
}

void CDrawListWriter::I16(int value) {
    U16(static_cast<std::uint16_t>(static_cast<std::int16_t>(InI16Range(value))));
}

void CDrawListWriter::U32(std::uint32_t value) {
    // The low half goes first, which keeps all four bytes little-endian.
    U16(value & 0xFFFF);
    U16(value >> 16);
}

void CDrawListWriter::Rgb(ColorRef colour) {
    U8(static_cast<std::uint8_t>(RedOf(colour)));
    U8(static_cast<std::uint8_t>(GreenOf(colour)));
    U8(static_cast<std::uint8_t>(BlueOf(colour)));
}

void CDrawListWriter::RectField(const Rect& rect) {
    I16(rect.left);
    I16(rect.top);
    I16(rect.right);
    I16(rect.bottom);
}
