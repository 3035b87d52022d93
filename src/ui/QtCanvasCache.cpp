#include "ui/QtCanvasCache.h"

#include "base/Windows1252.h"
#include "display/DibImage.h"

#include <cstring>
#include <functional>

namespace {

// Bounds for long sessions: fitted texts try many sizes and clocks change every second, so the
// caches are emptied when they grow past what a few screens need.
constexpr std::size_t kMaxFonts = 1024;
constexpr std::size_t kMaxTextsPerFont = 2048;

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
    }
    Font font;
    font.font = MakeQFont(spec);
    const QFontMetrics metrics(font.font);
    font.ascent = metrics.ascent();
    font.height = metrics.height();
    return m_fonts.emplace(spec, std::move(font)).first->second;
}

const CQtCanvasCache::Text& CQtCanvasCache::TextFor(Font& font, std::string_view text) {
    const std::string key(text);
    auto found = font.texts.find(key);
    if (found != font.texts.end()) {
        return found->second;
    }
    if (font.texts.size() >= kMaxTextsPerFont) {
        font.texts.clear();
    }
    Text entry;
    entry.unicode = QString::fromUtf8(Cp1252ToUtf8(text));
    entry.width = QFontMetrics(font.font).horizontalAdvance(entry.unicode);
    return font.texts.emplace(key, std::move(entry)).first->second;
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
