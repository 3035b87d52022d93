#pragma once

#include <memory>
#include <vector>

#include "display/Canvas.h"
#include "display/DrawList.h"

class CDrawResources;
class ITextMetrics;

// The canvas a page replays: every call becomes an operation of a draw list, with texts already
// measured and placed by the fonts the page loads, so that the page only paints. Texts go out as
// UTF-8, pictures by identifier.
class CDrawListCanvas : public Canvas {
public:
    // A screen of `width` by `height` pixels at a monitor's usual 96 pixels per inch.
    CDrawListCanvas(int width, int height, ITextMetrics& metrics, CDrawResources& resources, int dpiY = 96);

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

    const std::string& Message() const { return m_writer.Bytes(); }
    // The pictures the message refers to: whoever serves them keeps these alive with it.
    const std::vector<std::shared_ptr<const DibImage>>& Pictures() const { return m_pictures; }

private:
    struct State {
        FontSpec font;
        ColorRef textColour = 0;
        ColorRef textBackground = 0xFFFFFF;
        bool transparent = false;
    };

    ITextMetrics& m_metrics;
    CDrawResources& m_resources;
    int m_dpiY;
    CDrawListWriter m_writer;
    State m_state;
    std::vector<State> m_saved;
    std::vector<std::shared_ptr<const DibImage>> m_pictures;
};
