/*
 * Looks a line up among the cached pictures and draws it only when none matches. Line marks what
 * it returns as used, and EndPaint drops the unmarked pictures and clears the marks for the next
 * paint.
 */
#include "ui/LineImageCache.h"

#include <algorithm>
#include <cmath>

#include <QPainter>

#include "ui/QtCanvas.h"

namespace {

constexpr double kInchesPerMetre = 1 / 0.0254;

// A null record matches only an entry stored without a record.
bool SameRecord(const std::optional<TagList>& cached, const TagList* record) {
    return record ? cached && *cached == *record : !cached;
}

} // namespace

const QImage& CLineImageCache::Line(const TagList* record, int rowIndex, QSize size, Device device,
                                    const DrawLine& draw) {
    const bool oddRow = rowIndex % 2 != 0;
    for (Entry& entry : m_entries) {
        if (entry.oddRow == oddRow && entry.size == size && entry.device == device &&
            SameRecord(entry.record, record)) {
            entry.used = true;
            return entry.image;
        }
    }

    Entry entry;
    entry.record = record ? std::optional<TagList>(*record) : std::nullopt;
    entry.oddRow = oddRow;
    entry.size = size;
    entry.device = device;
    // Allocated in device pixels: 400 x 50 at a ratio of 2 takes 800 x 100, while drawing stays in
    // logical pixels.
    entry.image = QImage(size * device.pixelRatio, QImage::Format_RGB32);
    entry.image.setDevicePixelRatio(device.pixelRatio);
    // Fonts are sized by the device's resolution: the picture takes the window's.
    const int dotsPerMetre = static_cast<int>(std::lround(device.logicalDpiY * kInchesPerMetre));
    // At 96 dpi this is 3780, rounded from 3779.5.
    entry.image.setDotsPerMeterX(dotsPerMetre);
    entry.image.setDotsPerMeterY(dotsPerMetre);
    {
        // The block ends the painter before the image is moved into the cache.
        QPainter painter(&entry.image);
        QtCanvas canvas(painter, m_canvasCache);
        draw(canvas, Rect{0, 0, size.width(), size.height()});
    }
    ++m_drawn;
    m_entries.push_back(std::move(entry));
    return m_entries.back().image;
}

void CLineImageCache::EndPaint() {
    std::erase_if(m_entries, [](const Entry& entry) { return !entry.used; });
    for (Entry& entry : m_entries) {
        entry.used = false;
    }
}

void CLineImageCache::Clear() {
    m_entries.clear();
}
