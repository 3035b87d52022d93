#pragma once

#include "display/Canvas.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QString>

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>

// What QtCanvas makes once and reuses from one repaint to the next: fonts with their metrics, the
// Unicode form and width of each text, and images converted for Qt. Whoever paints repeatedly owns
// one and hands it to every QtCanvas it makes.
class CQtCanvasCache {
public:
    struct Text {
        QString unicode;
        int width = 0;
    };

    struct Font {
        QFont font;
        int ascent = 0;
        int height = 0;
        std::unordered_map<std::string, Text> texts;
    };

    Font& FontFor(const FontSpec& spec);
    const Text& TextFor(Font& font, std::string_view text);
    const QImage& ImageFor(const std::shared_ptr<const DibImage>& image);

    // How many images were converted since the cache was made.
    std::size_t ImageConversions() const { return m_imageConversions; }
    std::size_t FontCount() const { return m_fonts.size(); }

private:
    struct FontKeyHash {
        std::size_t operator()(const FontSpec& spec) const;
    };

    struct CachedImage {
        std::weak_ptr<const DibImage> source;
        QImage image;
    };

    void DropExpiredImages();

    std::unordered_map<FontSpec, Font, FontKeyHash> m_fonts;
    std::unordered_map<const DibImage*, CachedImage> m_images;
    std::size_t m_imageConversions = 0;
};

// The picture as a Qt image, top row first.
QImage DibToQImage(const DibImage& image);
