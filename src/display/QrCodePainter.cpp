// Paints a QR code as large as whole modules fit, with its quiet zone.
#include "display/QrCodePainter.h"

#include <algorithm>

#include "display/Canvas.h"
#include "image/QrCode.h"

namespace {

constexpr ColorRef kLight = MakeRgb(255, 255, 255);
constexpr ColorRef kDark = MakeRgb(0, 0, 0);

} // namespace

Rect PaintQrCode(Canvas& canvas, const Rect& square, const CQrCode& code) {
    const int modules = code.Size() + 2 * CQrCode::kQuietZone;
    // Whole pixels a module: a scanner reads sharp edges best.
    const int module = std::min(square.Width(), square.Height()) / modules;
    if (module <= 0) {
        return {};
    }
    // A 300 x 200 square and 29 modules in all give 6 pixels a module, a side of 174, and offsets
    // of 63 and 13.
    const int side = module * modules;
    const int left = square.left + (square.Width() - side) / 2;
    const int top = square.top + (square.Height() - side) / 2;
    canvas.FillRect({left, top, left + side, top + side}, kLight);
    const int origin = CQrCode::kQuietZone * module;
    for (int y = 0; y < code.Size(); ++y) {
        // One fill for each run of dark modules along the row.
        for (int x = 0; x < code.Size();) {
            if (!code.Dark(x, y)) {
                ++x;
                continue;
            }
            const int start = x;
            // Leaves x one past the run, which makes it the exclusive right edge; the outer loop
            // has no step of its own and relies on this advance.
            while (x < code.Size() && code.Dark(x, y)) {
                ++x;
            }
            const int rowTop = top + origin + y * module;
            canvas.FillRect(
                {left + origin + start * module, rowTop, left + origin + x * module, rowTop + module}, kDark);
        }
    }
    return {left, top, left + side, top + side};
}
