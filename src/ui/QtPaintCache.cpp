// What Qt painting makes once and reuses from paint to paint: fonts, texts, images.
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

QFont MakeQFont(const FontSpec& spec) {
    QFont font(UiText(spec.face));
    // The sign of the height is dropped and 0 is raised to 1, because Qt accepts only pixel sizes
    // above zero: -24 and 24 both give 24.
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

// The reference stays good while other fonts are added, but a call that finds the cache full
// empties it and ends every Font and Text reference handed out before.
CQtPaintCache::Font& CQtPaintCache::FontFor(const FontSpec& spec) {
    auto found = m_fonts.find(spec);
    if (found != m_fonts.end()) {
        return found->second;
    }
    if (m_fonts.size() >= kMaxFonts) {
        // m_pictured points at texts inside the fonts, so it must be emptied before they are
        // destroyed.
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
        // This drops the pictures of all fonts, not just this one, which leaves no pointer in
        // m_pictured to a text about to go. The other fonts keep their texts and widths and only
        // render again.
        DropTextPictures();
        font.texts.clear();
    }
    Text entry;
    entry.unicode = UiText(text);
    entry.width = QFontMetrics(font.font).horizontalAdvance(entry.unicode);
    return font.texts.emplace(key, std::move(entry)).first->second;
}

// Large glyphs are not in Qt's own glyph cache and would be drawn as outlines at every repaint;
// a text picture is a single blit, and it is put together from pictures of its glyphs.
const CQtPaintCache::TextPicture& CQtPaintCache::TextPictureFor(const Font& font, Text& text,
                                                                ColorRef colour) {
    for (TextPicture& picture : text.pictures) {
        if (picture.colour == colour) {
            // Marks the picture as shown in this paint, which saves it from EndPaint and from
            // MakeRoom.
            picture.used = true;
            return picture;
        }
    }
    CQtGlyphPictures::Text composed = m_glyphs.Compose(font.font, font.ascent, text.unicode, colour);
    TextPicture picture{colour, std::move(composed.image), composed.offset};
    ++m_textRenderings;
    // Room is made before the picture is added, and doing so may remove this text's own unused
    // pictures and take it off m_pictured.
    if (!MakeRoom(BytesOf(picture.image))) {
        m_lent = std::move(picture);
        return m_lent;
    }
    m_textBytes += BytesOf(picture.image);
    text.pictures.push_back(std::move(picture));
    // A text is listed in m_pictured exactly while it holds pictures. A size of 1 means it held
    // none just before, so it is added once; a second colour does not list it again.
    if (text.pictures.size() == 1) {
        m_pictured.push_back(&text);
    }
    return text.pictures.back();
}

bool CQtPaintCache::MakeRoom(std::size_t bytes) {
    // With a bound of 24 MB, 23 MB held and 2 MB asked for, the unused pictures go first. If those
    // used in this paint still take more than 22 MB, the answer is false.
    if (PictureBytes() + bytes > m_maxPictureBytes) {
        DropUnusedPictures();
    }
    return PictureBytes() + bytes <= m_maxPictureBytes;
}

void CQtPaintCache::DropUnusedPictures() {
    // The inner pass takes each dropped picture off the byte count, and the outer one unlists
    // texts left without any, keeping both in step with what is held.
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
    // Dropping comes before the flags are cleared; the other way round every picture would go. One
    // that is kept must be asked for again in the next paint to outlast it.
    DropUnusedPictures();
    for (Text* text : m_pictured) {
        for (TextPicture& picture : text->pictures) {
            picture.used = false;
        }
    }
}

const QImage& CQtPaintCache::ImageFor(const std::shared_ptr<const DibImage>& image) {
    auto found = m_images.find(image.get());
    // The address alone is not enough: a new image may lie where a freed one was. The old entry's
    // weak pointer then locks to null, differs from the image asked for, and the picture is
    // converted anew.
    if (found != m_images.end() && found->second.source.lock() == image) {
        return found->second.image;
    }
    // Entries hold no ownership of their source, so conversions of images since freed are cleared
    // out here, whenever a new one is made.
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
    // Qt gives a null image for an empty size or when memory runs out, and there would be no rows
    // to copy into.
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
