// The mark that says on the public screen that the results may be old.
#include "display/StaleMark.h"

#include <algorithm>

#include "display/Canvas.h"

namespace {

// Draws right-aligned status text with a small square to its left, in colours chosen by how fresh
// the link is. The text's measured width decides where the square goes, so the font is selected
// before anything is measured. The canvas state is saved first, which keeps the font and colours
// from leaking into later drawing.
struct MarkColours {
    ColorRef square;
    ColorRef text;
};

constexpr MarkColours kLostColours{MakeRgb(200, 70, 40), MakeRgb(160, 160, 160)};
constexpr MarkColours kSilentColours{MakeRgb(150, 120, 40), MakeRgb(110, 110, 110)};
// As far from the right edge as the information screens' texts.
constexpr int kRightMargin = 10;

} // namespace

void PaintStaleMark(Canvas& canvas, const Rect& strip, const CLinkStatus& status) {
    if (status.freshness == LinkFreshness::Live || strip.Height() <= 0) {
        return;
    }
    const MarkColours& colours = status.freshness == LinkFreshness::Lost ? kLostColours : kSilentColours;
    const std::string text = LinkStatusText(status);
    CCanvasStateScope state(canvas);
    canvas.SelectFont({"Verdana", strip.Height() * 3 / 5, kFontWeightNormal});
    canvas.SetTransparentText(true);
    canvas.SetTextColour(colours.text);
    const Rect textRect{strip.left, strip.top, strip.right - kRightMargin, strip.bottom};
    canvas.DrawText(text, textRect, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);

    // A strip 30 high gets a font size of 18 and a square of 10; the side never falls below 4.
    const int side = std::max(strip.Height() / 3, 4);
    // Steps left from the text's start by one side, so the gap is as wide as the square.
    const int right = textRect.right - canvas.MeasureText(text).width - side;
    const int top = (strip.top + strip.bottom - side) / 2;
    canvas.FillRect({right - side, top, right, top + side}, colours.square);
}
