// The canvas over a QPainter, on a widget or an image, from the paint cache.
#include "ui/QtCanvas.h"

#include <QPaintDevice>
#include <QPainter>

#include "ui/QtConversions.h"

// Each request goes to one borrowed painter, while fonts, text pictures and converted images come
// from a borrowed cache; both must outlive the canvas. A text passes from the current text state
// to a font, a cached line, a placed box and then a ready picture, so no glyph is drawn here.
QtCanvas::QtCanvas(QPainter& painter, CQtPaintCache& cache) : m_painter(painter), m_cache(cache) {
    m_painter.setRenderHint(QPainter::TextAntialiasing, true);
    // Without smoothing, a scaled image takes the nearest source pixels instead of blending them.
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
}

int QtCanvas::LogicalDpiY() const {
    return m_painter.device()->logicalDpiY();
}

void QtCanvas::FillRect(const Rect& rect, ColorRef colour) {
    m_painter.fillRect(ToQRect(rect), ToQColor(colour));
}

void QtCanvas::FillVerticalGradient(const Rect& rect, ColorRef top, ColorRef bottom) {
    const int rows = rect.Height();
    // With top 10 and height 3 the strips lie at y 10, 11 and 12; a height of zero or less paints
    // nothing.
    for (int row = 0; row < rows; ++row) {
        m_painter.fillRect(QRect(rect.left, rect.top + row, rect.Width(), 1),
                           ToQColor(GradientRowColour(top, bottom, row, rows)));
    }
}

CQtPaintCache::Font& QtCanvas::CurrentFont() {
    return m_cache.FontFor(Text().font);
}

void QtCanvas::DrawText(std::string_view text, const Rect& rect, unsigned format) {
    if (text.empty() || Text().font.pixelHeight == 0) {
        return;
    }
    CQtPaintCache::Font& font = CurrentFont();
    CQtPaintCache::Text& line = m_cache.TextFor(font, text);
    const Rect box = PlaceSingleLine(rect, {line.width, font.height}, format);
    if (!Text().transparent) {
        // Only the text's own box is filled, cut to the rectangle.
        m_painter.fillRect(ToQRect(box).intersected(ToQRect(rect)), ToQColor(Text().textBackground));
    }
    const CQtPaintCache::TextPicture& picture = m_cache.TextPictureFor(font, line, Text().textColour);
    // Checked after the fill, so a text without a picture still gets its background.
    if (picture.image.isNull()) {
        return;
    }
    const QPoint at(box.left + picture.offset.x(), box.top + picture.offset.y());
    const QRect drawn(at, picture.image.size());
    const QRect clip = ToQRect(rect);
    if (clip.contains(drawn)) {
        m_painter.drawImage(at, picture.image);
    } else {
        // A picture 20 wide at x 4, in a rectangle starting at 10, shows its last 16 - 2 = 14
        // columns, read from its column 6.
        const QRect visible = drawn.intersected(clip);
        m_painter.drawImage(visible.topLeft(), picture.image, visible.translated(-at));
    }
}

Size QtCanvas::MeasureText(std::string_view text) {
    if (Text().font.pixelHeight == 0) {
        return {};
    }
    CQtPaintCache::Font& font = CurrentFont();
    // The same cached width and font height place the line in DrawText, so measured and drawn
    // sizes agree.
    return {m_cache.TextFor(font, text).width, font.height};
}

void QtCanvas::PaintImage(const Rect& destination, const std::shared_ptr<const DibImage>& image,
                          const Rect& source) {
    if (!image || destination.Width() <= 0 || destination.Height() <= 0) {
        return;
    }
    const QImage& converted = m_cache.ImageFor(image);
    if (converted.isNull()) {
        return;
    }
    m_painter.drawImage(ToQRect(destination), converted, ToQRect(source));
}
