#pragma once

#include <memory>
#include <vector>

#include "display/DrawList.h"
#include "display/TextStateCanvas.h"

class CDrawResources;
class ITextMetrics;

// Whether a drawing fills the screen's background or leaves it clear, so that whatever the page
// lies on (a live stream's picture) shows through everywhere but the bands, texts and pictures.
enum class ScreenBackground {
    Filled,
    Clear,
};

// The canvas a page replays: every call becomes an operation of a draw list, with texts already
// measured and placed by the fonts the page loads, so that the page only paints. Texts go out as
// UTF-8, pictures by identifier.
class CDrawListCanvas : public CTextStateCanvas {
public:
    // A screen of `width` by `height` pixels at a monitor's usual 96 pixels per inch.
    CDrawListCanvas(int width, int height, ITextMetrics& metrics, CDrawResources& resources,
                    ScreenBackground background = ScreenBackground::Filled, int dpiY = 96);

    int LogicalDpiY() const override;
    void FillRect(const Rect& rect, ColorRef colour) override;
    void FillBackground(const Rect& rect, ColorRef colour) override;
    void FillVerticalGradient(const Rect& rect, ColorRef top, ColorRef bottom) override;
    void DrawText(std::string_view text, const Rect& rect, unsigned format) override;
    Size MeasureText(std::string_view text) override;
    void PaintImage(const Rect& destination, const std::shared_ptr<const DibImage>& image,
                    const Rect& source) override;

    const std::string& Message() const { return m_writer.Bytes(); }
    // The pictures the message refers to: whoever serves them keeps these alive with it.
    const std::vector<std::shared_ptr<const DibImage>>& Pictures() const { return m_pictures; }

private:
    ITextMetrics& m_metrics;
    CDrawResources& m_resources;
    ScreenBackground m_background;
    int m_dpiY;
    CDrawListWriter m_writer;
    std::vector<std::shared_ptr<const DibImage>> m_pictures;
};
