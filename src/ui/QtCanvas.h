#pragma once

#include <vector>

#include <QColor>

#include "display/Canvas.h"
#include "ui/QtPaintCache.h"

class QPainter;

// The canvas over a QPainter, on a widget or an image. Text is antialiased and placed on whole
// pixels; fonts, text widths and converted images come from the cache, so a repaint rebuilds none
// of them.
class QtCanvas : public Canvas {
public:
    QtCanvas(QPainter& painter, CQtPaintCache& cache);

    int LogicalDpiY() const override;
    void FillRect(const Rect& rect, ColorRef colour) override;
    void FillVerticalGradient(const Rect& rect, ColorRef top, ColorRef bottom) override;
    void SelectFont(const FontSpec& font) override;
    void SetTextColour(ColorRef colour) override;
    void SetTransparentText(bool transparent) override;
    void SetTextBackground(ColorRef colour) override;
    void DrawText(std::string_view text, const Rect& rect, unsigned format) override;
    Size MeasureText(std::string_view text) override;
    void PaintImage(const Rect& destination, const std::shared_ptr<const DibImage>& image,
                    const Rect& source) override;
    void SaveState() override;
    void RestoreState() override;

private:
    struct State {
        FontSpec font;
        ColorRef textColour = 0;
        ColorRef textBackground = 0xFFFFFF;
        bool transparent = false;
    };

    CQtPaintCache::Font& CurrentFont();

    QPainter& m_painter;
    CQtPaintCache& m_cache;
    State m_state;
    std::vector<State> m_saved;
};
