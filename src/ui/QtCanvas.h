#pragma once

#include <vector>

#include <QColor>

#include "display/TextStateCanvas.h"
#include "ui/QtPaintCache.h"

class QPainter;

// The canvas over a QPainter, on a widget or an image. Text is antialiased and placed on whole
// pixels; fonts, text widths and converted images come from the cache, so a repaint rebuilds none
// of them.
class QtCanvas : public CTextStateCanvas {
public:
    QtCanvas(QPainter& painter, CQtPaintCache& cache);

    int LogicalDpiY() const override;
    void FillRect(const Rect& rect, ColorRef colour) override;
    void FillVerticalGradient(const Rect& rect, ColorRef top, ColorRef bottom) override;
    void DrawText(std::string_view text, const Rect& rect, unsigned format) override;
    Size MeasureText(std::string_view text) override;
    void PaintImage(const Rect& destination, const std::shared_ptr<const DibImage>& image,
                    const Rect& source) override;

private:
    CQtPaintCache::Font& CurrentFont();

    QPainter& m_painter;
    CQtPaintCache& m_cache;
};
