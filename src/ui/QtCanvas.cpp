#include "ui/QtCanvas.h"

#include <QPaintDevice>
#include <QPainter>

namespace {

QRect ToQRect(const Rect& rect) {
    return QRect(rect.left, rect.top, rect.Width(), rect.Height());
}

bool Contains(const Rect& outer, const Rect& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

} // namespace

QColor ToQColor(ColorRef colour) {
    return QColor(RedOf(colour), GreenOf(colour), BlueOf(colour));
}

QtCanvas::QtCanvas(QPainter& painter, CQtCanvasCache& cache) : m_painter(painter), m_cache(cache) {
    m_painter.setRenderHint(QPainter::TextAntialiasing, true);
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
    for (int row = 0; row < rows; ++row) {
        m_painter.fillRect(QRect(rect.left, rect.top + row, rect.Width(), 1),
                           ToQColor(GradientRowColour(top, bottom, row, rows)));
    }
}

void QtCanvas::SelectFont(const FontSpec& font) {
    m_state.font = font;
}

void QtCanvas::SetTextColour(ColorRef colour) {
    m_state.textColour = colour;
}

void QtCanvas::SetTransparentText(bool transparent) {
    m_state.transparent = transparent;
}

void QtCanvas::SetTextBackground(ColorRef colour) {
    m_state.textBackground = colour;
}

CQtCanvasCache::Font& QtCanvas::CurrentFont() {
    return m_cache.FontFor(m_state.font);
}

void QtCanvas::DrawText(std::string_view text, const Rect& rect, unsigned format) {
    if (text.empty() || m_state.font.pixelHeight == 0) {
        return;
    }
    CQtCanvasCache::Font& font = CurrentFont();
    const CQtCanvasCache::Text& line = m_cache.TextFor(font, text);
    const Rect box = PlaceSingleLine(rect, {line.width, font.height}, format);
    const bool clipped = !Contains(rect, box);
    if (clipped) {
        m_painter.save();
        m_painter.setClipRect(ToQRect(rect), Qt::IntersectClip);
    }
    if (!m_state.transparent) {
        m_painter.fillRect(ToQRect(box), ToQColor(m_state.textBackground));
    }
    m_painter.setFont(font.font);
    m_painter.setPen(ToQColor(m_state.textColour));
    m_painter.drawText(QPoint(box.left, box.top + font.ascent), line.unicode);
    if (clipped) {
        m_painter.restore();
    }
}

Size QtCanvas::MeasureText(std::string_view text) {
    if (m_state.font.pixelHeight == 0) {
        return {};
    }
    CQtCanvasCache::Font& font = CurrentFont();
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

void QtCanvas::SaveState() {
    m_saved.push_back(m_state);
}

void QtCanvas::RestoreState() {
    if (!m_saved.empty()) {
        m_state = m_saved.back();
        m_saved.pop_back();
    }
}
