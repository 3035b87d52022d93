// Draws a text centred on one line in the largest font that fits.
#include "display/FittedText.h"

#include "display/PositionFont.h"

namespace {

// Searches for a text's font size by trying each one downwards from the largest, measuring every
// time and drawing at the first fit. Callers that pass the same measure and equal rectangles get
// the same size for different texts.
constexpr int kLargestFittedSize = 250;
constexpr int kSmallestFittedSize = 11;
constexpr unsigned kCentredLine = DT_SINGLELINE | DT_VCENTER | DT_CENTER;

} // namespace

bool DrawFittedText(Canvas& canvas, const Rect& rect, std::string_view text, std::string_view measure) {
    if (measure.empty()) {
        measure = text;
    }
    CCanvasStateScope state(canvas);
    for (int size = kLargestFittedSize; size >= kSmallestFittedSize; --size) {
        canvas.SelectFont(CreatePositionFont(canvas, size, "Verdana"));
        const Size extent = canvas.MeasureText(measure);
        // An exact match does not fit: a 200 wide extent needs at least 201.
        if (extent.width < rect.Width() && extent.height < rect.Height()) {
            canvas.DrawText(text, rect, kCentredLine);
            return true;
        }
    }
    return false;
}
