#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPoint>
#include <QString>

#include "display/Canvas.h"

// What QtCanvas makes once and reuses from one repaint to the next: fonts with their metrics, the
// Unicode form and width of each text, each text already rendered in its colour, and images
// converted for Qt. Whoever paints repeatedly owns one and hands it to every QtCanvas it makes.
class CQtCanvasCache {
public:
    // A text rendered with antialiasing on a transparent image. Its origin is the top-left corner of
    // the text's line box; the image reaches past the box where the glyphs' ink does.
    struct RenderedText {
        ColorRef colour = 0;
        QImage image;
        QPoint offset;
    };

    struct Text {
        QString unicode;
        int width = 0;
        // One per colour the text was drawn in; nearly always a single one.
        std::vector<RenderedText> rendered;
    };

    struct Font {
        QFont font;
        int ascent = 0;
        int height = 0;
        std::unordered_map<std::string, Text> texts;
    };

    Font& FontFor(const FontSpec& spec);
    Text& TextFor(Font& font, std::string_view text);
    const RenderedText& Render(const Font& font, Text& text, ColorRef colour);
    const QImage& ImageFor(const std::shared_ptr<const DibImage>& image);

    // How many images were converted since the cache was made.
    std::size_t ImageConversions() const { return m_imageConversions; }
    std::size_t FontCount() const { return m_fonts.size(); }
    // How many texts were rendered since the cache was made.
    std::size_t TextRenderings() const { return m_textRenderings; }

private:
    struct FontKeyHash {
        std::size_t operator()(const FontSpec& spec) const;
    };

    struct CachedImage {
        std::weak_ptr<const DibImage> source;
        QImage image;
    };

    void DropExpiredImages();
    void DropRenderedTexts();

    std::unordered_map<FontSpec, Font, FontKeyHash> m_fonts;
    std::unordered_map<const DibImage*, CachedImage> m_images;
    std::size_t m_imageConversions = 0;
    std::size_t m_textRenderings = 0;
    std::size_t m_renderedBytes = 0;
};

// The picture as a Qt image, top row first.
QImage DibToQImage(const DibImage& image);
