/*
 * Walks through the message with one cursor, m_at, and one flag, m_ok, which the small read
 * methods share. Read checks the header, then takes an operation byte and its operands until the
 * bytes run out. Font and Colour operations paint nothing; they set values that later Text
 * operations pick up. A read past the end clears m_ok and yields 0, so the operands need no checks
 * of their own.
 */
#pragma once

// Reads a draw list message back into operations, as the page's script does, for tests and
// benchmarks that check what a page would paint.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/ColorRef.h"
#include "base/Rect.h"
#include "display/DrawList.h"

// The font and colour are copies of what was in force when the text was read, so each text can be
// checked by itself.
struct DecodedText {
    Rect clip;
    int x = 0;
    int baseline = 0;
    std::string utf8;
    std::uint16_t fontFile = 0;
    int pixelHeight = 0;
    bool embolden = false;
    ColorRef colour = 0;
};

struct DecodedImage {
    std::uint32_t picture = 0;
    Rect destination;
    Rect source;
};

// One colour for each pixel row of rect, from the top of the list down.
struct DecodedRows {
    Rect rect;
    std::vector<ColorRef> colours;
};

struct DecodedFill {
    Rect rect;
    ColorRef colour = 0;
};

// Order is kept within each kind but not between kinds: whether a fill came before a text can't be
// told from here.
struct DecodedDrawList {
    int width = 0;
    int height = 0;
    std::vector<DecodedFill> fills;
    std::vector<DecodedRows> rows;
    std::vector<DecodedText> texts;
    std::vector<DecodedImage> images;
    int fontOps = 0;
    int colourOps = 0;
};

class DrawListReader {
public:
    explicit DrawListReader(std::string_view bytes) : m_bytes(bytes) {}

    // None when the message is malformed.
    std::optional<DecodedDrawList> Read() {
        DecodedDrawList list;
        if (m_bytes.substr(0, 3) != kDrawListMagic || Byte(3) != kDrawListVersion) {
            return std::nullopt;
        }
        // Past the three magic bytes and the version byte.
        m_at = 4;
        list.width = U16();
        list.height = U16();
        // In force from one operation to the next; a text ahead of any Font operation gets file 0
        // and height 0.
        std::uint16_t file = 0;
        int pixels = 0;
        bool embolden = false;
        ColorRef colour = 0;
        while (m_ok && m_at < m_bytes.size()) {
            switch (static_cast<DrawOp>(U8())) {
            case DrawOp::Fill: {
                const Rect rect = ReadRect();
                list.fills.push_back({rect, Rgb()});
                break;
            }
            case DrawOp::Rows: {
                DecodedRows rows{ReadRect(), {}};
                // Testing m_ok ends the loop early when a short message announces a tall
                // rectangle.
                for (int row = 0; row < rows.rect.Height() && m_ok; ++row) {
                    rows.colours.push_back(Rgb());
                }
                list.rows.push_back(rows);
                break;
            }
            case DrawOp::Font:
                file = static_cast<std::uint16_t>(U16());
                pixels = U16();
                embolden = U8() != 0;
                ++list.fontOps;
                break;
            case DrawOp::Colour:
                colour = Rgb();
                ++list.colourOps;
                break;
            case DrawOp::Text: {
                DecodedText text;
                text.clip = ReadRect();
                text.x = I16();
                text.baseline = I16();
                const int length = U16();
                // The length counts bytes, not characters. Without this test substr would quietly
                // return a shorter text.
                if (m_at + static_cast<std::size_t>(length) > m_bytes.size()) {
                    return std::nullopt;
                }
                text.utf8 = std::string(m_bytes.substr(m_at, static_cast<std::size_t>(length)));
                m_at += static_cast<std::size_t>(length);
                text.fontFile = file;
                text.pixelHeight = pixels;
                text.embolden = embolden;
                text.colour = colour;
                list.texts.push_back(text);
                break;
            }
            case DrawOp::Image: {
                DecodedImage image;
                image.picture = U16() | (static_cast<std::uint32_t>(U16()) << 16);
                image.destination = ReadRect();
                image.source = ReadRect();
                list.images.push_back(image);
                break;
            }
            default:
                return std::nullopt;
            }
        }
        // An operation cut off midway has already been added with zeros, so the whole list is
        // dropped.
        return m_ok ? std::optional(list) : std::nullopt;
    }

private:
    std::uint8_t Byte(std::size_t at) const {
        return at < m_bytes.size() ? static_cast<std::uint8_t>(m_bytes[at]) : 0;
    }
    // Once m_ok is false it stays false, and the cursor no longer moves.
    int U8() {
        m_ok = m_ok && m_at < m_bytes.size();
        return m_ok ? Byte(m_at++) : 0;
    }
    int U16() { return U8() | (U8() << 8); }
    // Turns the upper half of the range negative: 65534 becomes -2.
    int I16() { return static_cast<std::int16_t>(static_cast<std::uint16_t>(U16())); }
    ColorRef Rgb() {
        // Red and green are read in statements of their own because C++ does not fix the order in
        // which arguments are evaluated.
        const int red = U8();
        const int green = U8();
        return MakeRgb(red, green, U8());
    }
    Rect ReadRect() {
        Rect rect;
        rect.left = I16();
        rect.top = I16();
        rect.right = I16();
        rect.bottom = I16();
        return rect;
    }

    // Borrowed, so the message must outlive the reader.
    std::string_view m_bytes;
    std::size_t m_at = 0;
    bool m_ok = true;
};
