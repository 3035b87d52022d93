// The QR code to the spectators' page, with its caption, on the public screen.
#include "display/SpectatorCode.h"

#include <algorithm>
#include <optional>

#include "base/Language.h"
#include "display/Canvas.h"
#include "display/QrCodePainter.h"
#include "display/ScreenColours.h"
#include "image/QrCode.h"

namespace {

// Encodes an address as a QR code, finds a square for it on the frame and writes a caption to its
// left. PaintSpectatorCode takes the square from SpectatorCodeRect, then places the caption by the
// rectangle PaintQrCode reports as painted, not by the square it asked for. If the address cannot
// be encoded or nothing was painted, no caption appears either.
constexpr TextPair kCaption{"R\xE9sultats sur votre t\xE9l\xE9phone", "Results on your phone"};
constexpr ColorRef kCaptionColour = MakeRgb(255, 255, 255);
// Room for a phone to read it across a hall, yet little of the screen.
constexpr int kCornerSharePercent = 28;
constexpr int kSmallestSide = 48;

} // namespace

Rect SpectatorCodeRect(const CScreenFrame& frame) {
    // A band lower than 48 pixels is passed over even with a picture, and the code goes to the
    // corner instead.
    if (frame.sponsorImage && frame.layout.sponsorRect.Height() >= kSmallestSide) {
        const Rect& band = frame.layout.sponsorRect;
        return {band.right - band.Height(), band.top, band.right, band.bottom};
    }
    const Rect area = ContentArea(frame);
    // An area 1000 high gives a side of 280; one 100 high would give 28 and is raised to 48.
    const int side = std::max(kSmallestSide, area.Height() * kCornerSharePercent / 100);
    return {area.right - side, area.bottom - side, area.right, area.bottom};
}

void PaintSpectatorCode(Canvas& canvas, const CScreenFrame& frame, std::string_view address) {
    const std::optional<CQrCode> code = EncodeQrCode(address);
    if (!code) {
        return;
    }
    const Rect square = SpectatorCodeRect(frame);
    const Rect painted = PaintQrCode(canvas, square, *code);
    if (painted.Width() <= 0) {
        return;
    }
    CCanvasStateScope state(canvas);
    canvas.SelectFont({"Verdana", std::max(10, painted.Height() / 7), kFontWeightBold});
    const std::string_view caption = Tr(kCaption);
    const Size extent = canvas.MeasureText(caption);
    const int margin = extent.height / 3;
    // The box ends where the code begins and shares its bottom edge; its width is the text plus a
    // margin at both ends.
    const Rect box{painted.left - extent.width - 2 * margin, painted.bottom - extent.height - 2 * margin,
                   painted.left, painted.bottom};
    canvas.FillRect(box, kBackgroundColour);
    canvas.SetTransparentText(true);
    canvas.SetTextColour(kCaptionColour);
    canvas.DrawText(caption, {box.left + margin, box.top, box.right - margin, box.bottom},
                    DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
}
