#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>

#include "display/Canvas.h"
#include "ui/QtGlyphPictures.h"

// What Qt painting makes once and reuses from one paint to the next. Fonts with their metrics, the
// Unicode form and width of each text, images converted for Qt and the pictures of single glyphs
// are small. Text pictures are not: single texts rendered in their colour, put together from the
// glyphs' pictures, kept under a bound on their memory while the paints go on showing them (the
// lines of the list, an information screen). Each paint's end forgets the text pictures that
// paint did not use. Whoever paints repeatedly owns one, hands it to every QtCanvas it makes and
// calls EndPaint after each paint.
//
// A line never shown costs its new texts, a few glyph blits each; a line shown before costs a
// band fill and a blit per text, less at 4K than copying a whole picture of the line would.
class CQtPaintCache {
public:
    // The texts of several 4K screens.
    static constexpr std::size_t kMaxPictureBytes = 24u << 20;

    explicit CQtPaintCache(std::size_t maxPictureBytes = kMaxPictureBytes)
        : m_maxPictureBytes(maxPictureBytes) {}

    // A text rendered with antialiasing on a transparent image. Its origin is the top-left corner of
    // the text's line box; the image reaches past the box where the glyphs' ink does.
    struct TextPicture {
        ColorRef colour = 0;
        QImage image;
        QPoint offset;
        bool used = true;
    };

    struct Text {
        QString unicode;
        int width = 0;
        // One per colour the text was drawn in; nearly always a single one.
        std::vector<TextPicture> pictures;
    };

    struct Font {
        QFont font;
        int ascent = 0;
        int height = 0;
        std::unordered_map<std::string, Text> texts;
    };

    Font& FontFor(const FontSpec& spec);
    Text& TextFor(Font& font, std::string_view text);
    // The text's picture in that colour, rendered on first use; valid until the next call. One that
    // does not fit under the bound is lent for this one draw and not kept.
    const TextPicture& TextPictureFor(const Font& font, Text& text, ColorRef colour);

    const QImage& ImageFor(const std::shared_ptr<const DibImage>& image);

    // Forgets the pictures not used since the previous call, so that the pictures kept are those
    // of the screen shown.
    void EndPaint();

    // Made since the cache was: images converted, texts rendered, glyphs rendered.
    std::size_t ImageConversions() const { return m_imageConversions; }
    std::size_t TextRenderings() const { return m_textRenderings; }
    std::size_t GlyphRenderings() const { return m_glyphs.Renderings(); }
    // What the text pictures kept take now.
    std::size_t PictureBytes() const { return m_textBytes; }

private:
    struct FontKeyHash {
        std::size_t operator()(const FontSpec& spec) const;
    };

    struct CachedImage {
        std::weak_ptr<const DibImage> source;
        QImage image;
    };

    // Whether `bytes` more fit under the bound, once the pictures not used since the last paint
    // are gone if they must be.
    bool MakeRoom(std::size_t bytes);
    void DropUnusedPictures();
    void DropTextPictures();
    void DropExpiredImages();

    std::size_t m_maxPictureBytes;
    std::unordered_map<FontSpec, Font, FontKeyHash> m_fonts;
    // The texts holding pictures, so that a paint's end looks at those only.
    std::vector<Text*> m_pictured;
    // The text picture lent last.
    TextPicture m_lent;
    std::unordered_map<const DibImage*, CachedImage> m_images;
    CQtGlyphPictures m_glyphs;
    std::size_t m_textBytes = 0;
    std::size_t m_imageConversions = 0;
    std::size_t m_textRenderings = 0;
};

// The picture as a Qt image, top row first.
QImage DibToQImage(const DibImage& image);
