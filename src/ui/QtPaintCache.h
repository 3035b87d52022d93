#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>

#include "base/Rect.h"
#include "display/Canvas.h"
#include "intake/TagList.h"

// What Qt painting makes once and reuses from one paint to the next. Fonts with their metrics, the
// Unicode form and width of each text, and images converted for Qt are small. The pictures are
// not; they come in two tiers under one bound on their memory:
//   - line pictures: whole result lines, copied straight to the screen while the lines stay on it;
//   - text pictures: single texts rendered in their colour, kept while the paints go on showing
//     them (an information screen, the team names of new lines).
// Each paint's end forgets the pictures that paint did not use. Whoever paints repeatedly owns
// one, hands it to every QtCanvas it makes and calls EndPaint after each paint.
class CQtPaintCache {
public:
    // A 4K screen of line pictures, with room for its texts.
    static constexpr std::size_t kMaxPictureBytes = 48u << 20;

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

    // The window a line picture is shown on.
    struct Device {
        int logicalDpiY = 96;
        qreal pixelRatio = 1.0;
        bool operator==(const Device&) const = default;
    };

    // Draws a line into `rect` of the canvas (the whole picture).
    using DrawLine = std::function<void(Canvas& canvas, const Rect& rect)>;

    Font& FontFor(const FontSpec& spec);
    Text& TextFor(Font& font, std::string_view text);
    // The text's picture in that colour, rendered on first use; valid until the next call. One that
    // does not fit under the bound is lent for this one draw and not kept.
    const TextPicture& TextPictureFor(const Font& font, Text& text, ColorRef colour);

    // The picture of the line with this record at this row, `size` in logical pixels, drawn on
    // first use; valid until the next call. A line is known by its record's content (never by its
    // address, which a later record may reuse), the parity of its row, its size and its device.
    // Null when it does not fit under the bound: the caller draws the line itself.
    const QImage* Line(const TagList* record, int rowIndex, QSize size, Device device, const DrawLine& draw);

    const QImage& ImageFor(const std::shared_ptr<const DibImage>& image);

    // Forgets the pictures not used since the previous call, so that the pictures kept are those
    // of the screen shown.
    void EndPaint();
    // The configuration or the settings the lines are drawn with changed.
    void ClearLines();

    // Made since the cache was: images converted, lines drawn into pictures, texts rendered.
    std::size_t ImageConversions() const { return m_imageConversions; }
    int LinesDrawn() const { return m_linesDrawn; }
    std::size_t TextRenderings() const { return m_textRenderings; }
    // What the pictures kept take now.
    std::size_t PictureBytes() const { return m_lineBytes + m_textBytes; }

private:
    struct FontKeyHash {
        std::size_t operator()(const FontSpec& spec) const;
    };

    struct LineEntry {
        std::optional<TagList> record;
        bool oddRow = false;
        QSize size;
        Device device;
        QImage image;
        bool used = true;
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
    std::vector<LineEntry> m_lines;
    // The text picture lent last.
    TextPicture m_lent;
    std::unordered_map<const DibImage*, CachedImage> m_images;
    std::size_t m_lineBytes = 0;
    std::size_t m_textBytes = 0;
    std::size_t m_imageConversions = 0;
    std::size_t m_textRenderings = 0;
    int m_linesDrawn = 0;
};

// The picture as a Qt image, top row first.
QImage DibToQImage(const DibImage& image);
