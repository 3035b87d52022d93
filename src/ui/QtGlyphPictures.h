#pragma once

#include <cstddef>
#include <unordered_map>

#include <QImage>
#include <QPoint>
#include <QRawFont>

#include "base/ColorRef.h"

class QFont;
class QString;

// The memory a picture holds, as the picture caches count it against their bounds.
inline std::size_t BytesOf(const QImage& image) {
    return static_cast<std::size_t>(image.sizeInBytes());
}

// Pictures of single glyphs in a colour, each drawn once, from which texts are put together. Qt
// draws glyphs above 64 pixels as outlines at every call, which made a line never shown before
// cost about a millisecond; put together from glyph pictures it costs a few blits per text.
class CQtGlyphPictures {
public:
    // The glyphs of a few full screens of fitted texts.
    static constexpr std::size_t kMaxBytes = 16u << 20;

    // A text in one picture, shaped as QPainter::drawText shapes it. Its offset is from the
    // top-left corner of the text's line box, whose baseline lies `ascent` pixels below the top;
    // the image holds the inked pixels only (null when none are).
    struct Text {
        QImage image;
        QPoint offset;
    };
    Text Compose(const QFont& font, int ascent, const QString& text, ColorRef colour);

    // Glyph pictures drawn since the cache was, and what those kept take now.
    std::size_t Renderings() const { return m_renderings; }
    std::size_t Bytes() const { return m_bytes; }

private:
    struct Key {
        QRawFont font;
        quint32 glyph = 0;
        ColorRef colour = 0;
        // The pen's position within its pixel, in quarters: glyphs keep their place to a quarter
        // of a pixel.
        int phase = 0;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };
    struct Glyph {
        QImage image;
        // From the pen's whole pixel on the baseline to the image's top-left corner.
        QPoint offset;
    };

    const Glyph& GlyphFor(const Key& key);

    std::unordered_map<Key, Glyph, KeyHash> m_glyphs;
    std::size_t m_bytes = 0;
    std::size_t m_renderings = 0;
};

// The smallest rectangle holding every pixel that is not fully transparent.
QRect InkedArea(const QImage& image);
