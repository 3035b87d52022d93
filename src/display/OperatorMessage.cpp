// The operator's message as a red band across the middle of the screen.
#include "display/OperatorMessage.h"

#include <algorithm>

#include "display/Canvas.h"
#include "display/FittedText.h"
#include "display/Shading.h"

namespace {

constexpr ColorRef kBandColour = MakeRgb(150, 20, 20);
constexpr double kBandShade = -0.45;
constexpr ColorRef kTextColour = MakeRgb(255, 255, 255);
// Room between the text and the band's ends, so the text never touches the screen's edges.
constexpr int kSideMarginPercent = 4;

} // namespace

Rect OperatorMessageRect(const CScreenFrame& frame) {
    const Rect area = ContentArea(frame);
    // A quarter of the screen, never thinner than a result row, across the whole width so that
    // no row shows beside it.
    const int height = std::min(area.Height(), std::max(area.Height() / 4, frame.layout.lineHeight));
    const int top = area.top + (area.Height() - height) / 2;
    return {frame.client.left, top, frame.client.right, top + height};
}

void PaintOperatorMessage(Canvas& canvas, const CScreenFrame& frame, std::string_view text) {
    const Rect band = OperatorMessageRect(frame);
    if (text.empty() || band.Height() <= 0 || band.Width() <= 0) {
        return;
    }
    FillShaded(canvas, band, kBandColour, kBandShade);
    const int margin = band.Width() * kSideMarginPercent / 100;
    const Rect inner{band.left + margin, band.top + band.Height() / 10, band.right - margin,
                     band.bottom - band.Height() / 10};
    CCanvasStateScope state(canvas);
    canvas.SetTransparentText(true);
    canvas.SetTextColour(kTextColour);
    DrawFittedText(canvas, inner, text);
}
