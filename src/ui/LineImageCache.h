#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QImage>
#include <QSize>

#include "base/Rect.h"
#include "intake/TagList.h"

class Canvas;
class CQtCanvasCache;

// Result lines drawn once into pictures and reused while nothing they show changes, so that a
// repaint or a scroll of the list copies pictures instead of laying out large text again. A line
// is known by its record's content (never by its address, which a later record may reuse), the
// parity of its row and its size.
class CLineImageCache {
public:
    // Lines are drawn with the fonts and texts of `canvasCache`.
    explicit CLineImageCache(CQtCanvasCache& canvasCache) : m_canvasCache(canvasCache) {}

    // Draws the line into `rect` of the canvas (the whole picture).
    using DrawLine = std::function<void(Canvas& canvas, const Rect& rect)>;

    struct Device {
        int logicalDpiY = 96;
        qreal pixelRatio = 1.0;
        bool operator==(const Device&) const = default;
    };

    // The picture of the line with this record at this row, `size` in logical pixels; valid until
    // the next call.
    const QImage& Line(const TagList* record, int rowIndex, QSize size, Device device, const DrawLine& draw);
    // Forgets the lines not asked for since the previous call. Called after each paint, it keeps
    // the cache to the lines on screen.
    void EndPaint();
    // The configuration or the settings the lines are drawn with changed.
    void Clear();

    // Lines drawn since the cache was made.
    int Drawn() const { return m_drawn; }

private:
    struct Entry {
        std::optional<TagList> record;
        bool oddRow = false;
        QSize size;
        Device device;
        QImage image;
        bool used = true;
    };

    CQtCanvasCache& m_canvasCache;
    std::vector<Entry> m_entries;
    int m_drawn = 0;
};
