#include "ui/QtPaintCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include <QPainter>

#include "image/DibImage.h"
#include "ui/QtCanvas.h"
#include "ui/QtConversions.h"

namespace {

// Bounds for long sessions: fitted texts try many sizes and clocks change every second, so the
// fonts and texts are emptied when they grow past what a few screens need.
constexpr std::size_t kMaxFonts = 1024;
constexpr std::size_t kMaxTextsPerFont = 2048;
constexpr double kInchesPerMetre = 1 / 0.0254;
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

std::size_t BytesOf(const QImage& image) {
    return static_cast<std::size_t>(image.sizeInBytes());
}

bool SameRecord(const std::optional<TagList>& cached, const TagList* record) {
    return record ? cached && *cached == *record : !cached;
}

QFont MakeQFont(const FontSpec& spec) {
    QFont font(UiText(spec.face));
    font.setPixelSize(std::max(spec.pixelHeight < 0 ? -spec.pixelHeight : spec.pixelHeight, 1));
    font.setWeight(static_cast<QFont::Weight>(std::clamp(spec.weight, 100, 900)));
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

} // namespace

std::size_t CQtPaintCache::FontKeyHash::operator()(const FontSpec& spec) const {
    const std::size_t face = std::hash<std::string>{}(spec.face);
    return face ^ (static_cast<std::size_t>(spec.pixelHeight) * 0x9E3779B1u) ^
           (static_cast<std::size_t>(spec.weight) << 20);
}

CQtPaintCache::Font& CQtPaintCache::FontFor(const FontSpec& spec) {
    auto found = m_fonts.find(spec);
    if (found != m_fonts.end()) {
        return found->second;
    }
    if (m_fonts.size() >= kMaxFonts) {
        DropTextPictures();
        m_fonts.clear();
    }
    Font font;
    font.font = MakeQFont(spec);
    const QFontMetrics metrics(font.font);
    font.ascent = metrics.ascent();
    font.height = metrics.height();
    return m_fonts.emplace(spec, std::move(font)).first->second;
}

CQtPaintCache::Text& CQtPaintCache::TextFor(Font& font, std::string_view text) {
    const std::string key(text);
    auto found = font.texts.find(key);
    if (found != font.texts.end()) {
        return found->second;
    }
    if (font.texts.size() >= kMaxTextsPerFont) {
        DropTextPictures();
        font.texts.clear();
    }
    Text entry;
    entry.unicode = UiText(text);
    entry.width = QFontMetrics(font.font).horizontalAdvance(entry.unicode);
    return font.texts.emplace(key, std::move(entry)).first->second;
}

// Large glyphs are not in Qt's own glyph cache and would be drawn as outlines at every repaint;
// a text picture is a single blit.
const CQtPaintCache::TextPicture& CQtPaintCache::TextPictureFor(const Font& font, Text& text,
                                                                ColorRef colour) {
    for (TextPicture& picture : text.pictures) {
        if (picture.colour == colour) {
            picture.used = true;
            return picture;
        }
    }
    const QRect ink = QFontMetrics(font.font).boundingRect(text.unicode);
    const int left = std::min(0, ink.left()) - kInkMargin;
    const int right = std::max(text.width, ink.right() + 1) + kInkMargin;
    const int top = std::min(0, font.ascent + ink.top()) - kInkMargin;
    const int bottom = std::max(font.height, font.ascent + ink.bottom() + 1) + kInkMargin;
    TextPicture picture{colour, QImage(right - left, bottom - top, QImage::Format_ARGB32_Premultiplied),
                        QPoint(left, top)};
    picture.image.fill(Qt::transparent);
    QPainter painter(&picture.image);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setFont(font.font);
    painter.setPen(ToQColor(colour));
    painter.drawText(QPoint(-left, font.ascent - top), text.unicode);
    painter.end();
    // Only the inked part is kept: every pixel of the image is blended at each repaint.
    const QRect inked = InkedArea(picture.image);
    picture.image = inked.isNull() ? QImage() : picture.image.copy(inked);
    picture.offset += inked.topLeft();
    ++m_textRenderings;
    if (!MakeRoom(BytesOf(picture.image))) {
        m_lent = std::move(picture);
        return m_lent;
    }
    m_textBytes += BytesOf(picture.image);
    text.pictures.push_back(std::move(picture));
    if (text.pictures.size() == 1) {
        m_pictured.push_back(&text);
    }
    return text.pictures.back();
}

const QImage* CQtPaintCache::Line(const TagList* record, int rowIndex, QSize size, Device device,
                                  const DrawLine& draw) {
    const bool oddRow = rowIndex % 2 != 0;
    for (LineEntry& entry : m_lines) {
        if (entry.oddRow == oddRow && entry.size == size && entry.device == device &&
            SameRecord(entry.record, record)) {
            entry.used = true;
            return &entry.image;
        }
    }
    QImage image(size * device.pixelRatio, QImage::Format_RGB32);
    if (image.isNull() || !MakeRoom(BytesOf(image))) {
        return nullptr;
    }
    // Counted before the drawing, whose texts may want room too.
    m_lineBytes += BytesOf(image);
    image.setDevicePixelRatio(device.pixelRatio);
    // Fonts are sized by the device's resolution: the picture takes the window's.
    const int dotsPerMetre = static_cast<int>(std::lround(device.logicalDpiY * kInchesPerMetre));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    {
        QPainter painter(&image);
        QtCanvas canvas(painter, *this);
        draw(canvas, Rect{0, 0, size.width(), size.height()});
    }
    ++m_linesDrawn;
    m_lines.push_back(
        {record ? std::optional<TagList>(*record) : std::nullopt, oddRow, size, device, std::move(image)});
    return &m_lines.back().image;
}

bool CQtPaintCache::MakeRoom(std::size_t bytes) {
    if (PictureBytes() + bytes > m_maxPictureBytes) {
        DropUnusedPictures();
    }
    return PictureBytes() + bytes <= m_maxPictureBytes;
}

void CQtPaintCache::DropUnusedPictures() {
    std::erase_if(m_lines, [this](const LineEntry& entry) {
        if (!entry.used) {
            m_lineBytes -= BytesOf(entry.image);
        }
        return !entry.used;
    });
    std::erase_if(m_pictured, [this](Text* text) {
        std::erase_if(text->pictures, [this](const TextPicture& picture) {
            if (!picture.used) {
                m_textBytes -= BytesOf(picture.image);
            }
            return !picture.used;
        });
        return text->pictures.empty();
    });
}

void CQtPaintCache::DropTextPictures() {
    for (Text* text : m_pictured) {
        text->pictures.clear();
    }
    m_pictured.clear();
    m_textBytes = 0;
}

void CQtPaintCache::EndPaint() {
    DropUnusedPictures();
    for (LineEntry& entry : m_lines) {
        entry.used = false;
    }
    for (Text* text : m_pictured) {
        for (TextPicture& picture : text->pictures) {
            picture.used = false;
        }
    }
}

void CQtPaintCache::ClearLines() {
    m_lines.clear();
    m_lineBytes = 0;
}

const QImage& CQtPaintCache::ImageFor(const std::shared_ptr<const DibImage>& image) {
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

void CQtPaintCache::DropExpiredImages() {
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
