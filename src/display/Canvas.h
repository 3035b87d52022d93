#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "base/ColorRef.h"
#include "base/Rect.h"

class DibImage;

// DrawText format bits, with the values the line layouts and .mon files were designed around.
constexpr unsigned DT_LEFT = 0x00;
constexpr unsigned DT_CENTER = 0x01;
constexpr unsigned DT_RIGHT = 0x02;
constexpr unsigned DT_VCENTER = 0x04;
constexpr unsigned DT_BOTTOM = 0x08;
constexpr unsigned DT_SINGLELINE = 0x20;

// The extent of a line of text.
struct Size {
    int width = 0;
    int height = 0;

    bool operator==(const Size&) const = default;
};

constexpr int kFontWeightNormal = 400;
constexpr int kFontWeightBold = 700;

// A font as the painters ask for it: face name (Windows-1252), character height in pixels (the
// em height, without internal leading) and weight (400 normal, 700 bold).
struct FontSpec {
    std::string face;
    int pixelHeight = 0;
    int weight = kFontWeightNormal;

    bool operator==(const FontSpec&) const = default;
};

// Where everything on the display is drawn: the Qt layer paints on a widget or an image, tests
// record the calls. Coordinates are device pixels; text is Windows-1252.
class Canvas {
public:
    virtual ~Canvas() = default;

    // Vertical pixels per logical inch: turns point sizes into pixels.
    virtual int LogicalDpiY() const = 0;

    virtual void FillRect(const Rect& rect, ColorRef colour) = 0;
    // The screen's own background where nothing else is drawn. A canvas that shows the screen
    // over something else (a stream overlay) leaves it out; every other canvas fills it.
    virtual void FillBackground(const Rect& rect, ColorRef colour) { FillRect(rect, colour); }
    // Row by row from `top` on the first row to `bottom` on the last.
    virtual void FillVerticalGradient(const Rect& rect, ColorRef top, ColorRef bottom) = 0;

    virtual void SelectFont(const FontSpec& font) = 0;
    virtual void SetTextColour(ColorRef colour) = 0;
    // Transparent text leaves the background as it is; opaque text first fills its box with the
    // text background colour.
    virtual void SetTransparentText(bool transparent) = 0;
    virtual void SetTextBackground(ColorRef colour) = 0;

    // One line of text in the selected font, aligned in `rect` by the DT_* bits of `format` and
    // clipped to it. Only single-line drawing exists, so DT_SINGLELINE is implied.
    virtual void DrawText(std::string_view text, const Rect& rect, unsigned format) = 0;
    // The single-line extent of `text` in the selected font: its advance width and line height.
    virtual Size MeasureText(std::string_view text) = 0;

    // Copies `source` (counted from the image's top-left) of the image onto `destination`,
    // stretched by dropping or repeating rows and columns, without blending. The canvas may keep
    // a converted copy for as long as the image lives.
    virtual void PaintImage(const Rect& destination, const std::shared_ptr<const DibImage>& image,
                            const Rect& source) = 0;

    // Font, text colour, transparency and text background, saved and restored as one.
    virtual void SaveState() = 0;
    virtual void RestoreState() = 0;
};

// Restores the canvas's drawing state when it leaves scope.
class CCanvasStateScope {
public:
    explicit CCanvasStateScope(Canvas& canvas) : m_canvas(canvas) { m_canvas.SaveState(); }
    ~CCanvasStateScope() { m_canvas.RestoreState(); }
    CCanvasStateScope(const CCanvasStateScope&) = delete;
    CCanvasStateScope& operator=(const CCanvasStateScope&) = delete;

private:
    Canvas& m_canvas;
};

// The colour of row `row` (0 to rows - 1) of a vertical gradient: channels interpolated as 16-bit
// values, so the first row is exactly `top` and the last exactly `bottom`.
ColorRef GradientRowColour(ColorRef top, ColorRef bottom, int row, int rows);

// Where a single line of the given extent lands inside `rect` under the DT_* alignment bits.
// Every canvas places text with this, so the recorded geometry is the drawn geometry.
Rect PlaceSingleLine(const Rect& rect, Size extent, unsigned format);
