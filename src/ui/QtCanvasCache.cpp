#include "ui/QtCanvasCache.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include <QPainter>

#include "base/Windows1252.h"
#include "image/DibImage.h"

namespace {

// Bounds for long sessions: fitted texts try many sizes and clocks change every second, so the
// caches are emptied when they grow past what a few screens need.
constexpr std::size_t kMaxFonts = 1024;
constexpr std::size_t kMaxTextsPerFont = 2048;
// Rendered texts are dropped all together past this: a full 4K screen of texts needs less, and a
// long session of changing clocks and names must not keep the memory of thousands of them.
constexpr std::size_t kMaxRenderedBytes = 24u << 20;
// Room for antialiasing beyond the ink the font reports.
constexpr int kInkMargin = 2;

// The smallest rectangle holding every pixel that is not fully transparent.
QRect InkedArea(const QImage& image) {
    int left = image.width();
    int right = -1;
    int top = image.height();
    int bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(row[x]) != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

QFont MakeQFont(const FontSpec& spec) {
    QFont font(QString::fromUtf8(Cp1252ToUtf8(spec.face)));
    font.setPixelSize(std::max(spec.pixelHeight < 0 ? -spec.pixelHeight : spec.pixelHeight, 1));
    font.setWeight(static_cast<QFont::Weight>(std::clamp(spec.weight, 100, 900)));
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

} // namespace

std::size_t CQtCanvasCache::FontKeyHash::operator()(const FontSpec& spec) const {
    const std::size_t face = std::hash<std::string>{}(spec.face);
    return face ^ (static_cast<std::size_t>(spec.pixelHeight) * 0x9E3779B1u) ^
           (static_cast<std::size_t>(spec.weight) << 20);
}

CQtCanvasCache::Font& CQtCanvasCache::FontFor(const FontSpec& spec) {
    auto found = m_fonts.find(spec);
    if (found != m_fonts.end()) {
        return found->second;
    }
    if (m_fonts.size() >= kMaxFonts) {
        m_fonts.clear();
        m_renderedBytes = 0;
    }
    Font font;
    font.font = MakeQFont(spec);
    const QFontMetrics metrics(font.font);
    font.ascent = metrics.ascent();
    font.height = metrics.height();
    return m_fonts.emplace(spec, std::move(font)).first->second;
}

CQtCanvasCache::Text& CQtCanvasCache::TextFor(Font& font, std::string_view text) {
    const std::string key(text);
    auto found = font.texts.find(key);
    if (found != font.texts.end()) {
        return found->second;
    }
    if (font.texts.size() >= kMaxTextsPerFont) {
        DropRenderedTexts();
        font.texts.clear();
    }
    Text entry;
    entry.unicode = QString::fromUtf8(Cp1252ToUtf8(text));
    entry.width = QFontMetrics(font.font).horizontalAdvance(entry.unicode);
    return font.texts.emplace(key, std::move(entry)).first->second;
}

// Large glyphs are not in Qt's own glyph cache and would be drawn as outlines at every repaint;
// a rendered text is a single blit.
const CQtCanvasCache::RenderedText& CQtCanvasCache::Render(const Font& font, Text& text, ColorRef colour) {
    for (const RenderedText& rendered : text.rendered) {
        if (rendered.colour == colour) {
            return rendered;
        }
    }
    if (m_renderedBytes > kMaxRenderedBytes) {
        DropRenderedTexts();
    }
    const QRect ink = QFontMetrics(font.font).boundingRect(text.unicode);
    const int left = std::min(0, ink.left()) - kInkMargin;
    const int right = std::max(text.width, ink.right() + 1) + kInkMargin;
    const int top = std::min(0, font.ascent + ink.top()) - kInkMargin;
    const int bottom = std::max(font.height, font.ascent + ink.bottom() + 1) + kInkMargin;
    RenderedText rendered{colour, QImage(right - left, bottom - top, QImage::Format_ARGB32_Premultiplied),
                          QPoint(left, top)};
    rendered.image.fill(Qt::transparent);
    QPainter painter(&rendered.image);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setFont(font.font);
    painter.setPen(QColor(RedOf(colour), GreenOf(colour), BlueOf(colour)));
    painter.drawText(QPoint(-left, font.ascent - top), text.unicode);
    painter.end();
    // Only the inked part is kept: every pixel of the image is blended at each repaint.
    const QRect inked = InkedArea(rendered.image);
    rendered.image = inked.isNull() ? QImage() : rendered.image.copy(inked);
    rendered.offset += inked.topLeft();
    ++m_textRenderings;
    m_renderedBytes += static_cast<std::size_t>(rendered.image.sizeInBytes());
    text.rendered.push_back(std::move(rendered));
    return text.rendered.back();
}

void CQtCanvasCache::DropRenderedTexts() {
    for (auto& [spec, font] : m_fonts) {
        for (auto& [key, text] : font.texts) {
            text.rendered.clear();
        }
    }
    m_renderedBytes = 0;
}

const QImage& CQtCanvasCache::ImageFor(const std::shared_ptr<const DibImage>& image) {
    auto found = m_images.find(image.get());
    if (found != m_images.end() && found->second.source.lock() == image) {
        return found->second.image;
    }
    DropExpiredImages();
    ++m_imageConversions;
    CachedImage& entry = m_images[image.get()];
    entry.source = image;
    entry.image = DibToQImage(*image);
    return entry.image;
}

void CQtCanvasCache::DropExpiredImages() {
    std::erase_if(m_images, [](const auto& item) { return item.second.source.expired(); });
}

QImage DibToQImage(const DibImage& image) {
    const std::vector<std::uint32_t> pixels = image.ToArgb32();
    QImage converted(image.Width(), image.Height(), QImage::Format_RGB32);
    if (converted.isNull()) {
        return {};
    }
    const std::size_t rowBytes = static_cast<std::size_t>(image.Width()) * sizeof(std::uint32_t);
    for (int y = 0; y < image.Height(); ++y) {
        std::memcpy(converted.scanLine(y), pixels.data() + static_cast<std::size_t>(y) * image.Width(),
                    rowBytes);
    }
    return converted;
}
