// Paints a screen in its frame: the background, the results or information screen, the sponsor band.
#include "display/ScreenPainter.h"

#include <algorithm>

#include "display/Canvas.h"
#include "display/ImageDrawing.h"
#include "display/InformationScreens.h"
#include "display/ScreenColours.h"
#include "display/Shading.h"
#include "results/InfoModes.h"

// Paints a whole screen from a CScreenFrame, which MakeScreenFrame fills once with the layout and
// the settings the painters share. Either PaintResultsScreen or PaintInformationScreen covers the
// client area, and PaintSponsorBand has to follow, since both would paint over a band drawn
// earlier. PaintListRow draws a single row complete with its gaps, so it serves both a full paint
// and the repaint of one row.
CScreenFrame MakeScreenFrame(const Rect& client, int handleHeight, const C2ndMonConfig& config,
                             std::shared_ptr<const DibImage> sponsorImage) {
    // The values are matched to the frame's fields by position, so their order must follow the
    // declaration.
    return {client,
            ComputeWindowLayout(client, handleHeight, config),
            handleHeight,
            config.m_bSponsorBottom != 0,
            config.m_lines,
            std::move(sponsorImage),
            config.m_bSpectatorCode != 0};
}

Rect ContentArea(const CScreenFrame& frame) {
    return ContentArea(frame.client, frame.layout, frame.sponsorImage != nullptr, frame.sponsorBottom,
                       frame.handleHeight);
}

void PaintBackground(Canvas& canvas, const Rect& rect) {
    canvas.FillBackground(rect, kBackgroundColour);
}

namespace {

// The background on what of `outer` lies outside `inner`.
void PaintBackgroundAround(Canvas& canvas, const Rect& outer, Rect inner) {
    // Clamping keeps the strips below from reaching outside `outer` when `inner` sticks out of it.
    inner = {std::clamp(inner.left, outer.left, outer.right), std::clamp(inner.top, outer.top, outer.bottom),
             std::clamp(inner.right, outer.left, outer.right),
             std::clamp(inner.bottom, outer.top, outer.bottom)};
    // The upper and lower strips take the full width and the side strips only the height between
    // them, so none overlap. For 0, 0, 100, 100 around 10, 20, 90, 80 they measure 100 x 20 twice
    // and 10 x 60 twice.
    const Rect strips[] = {
        {outer.left, outer.top, outer.right, inner.top},
        {outer.left, inner.bottom, outer.right, outer.bottom},
        {outer.left, inner.top, inner.left, inner.bottom},
        {inner.right, inner.top, outer.right, inner.bottom},
    };
    for (const Rect& strip : strips) {
        if (strip.Width() > 0 && strip.Height() > 0) {
            canvas.FillBackground(strip, kBackgroundColour);
        }
    }
}

// How many of the items fit whole in the list area.
int WholeRows(const CScreenFrame& frame, size_t items) {
    const int height = frame.layout.lineHeight;
    if (height <= 0) {
        return 0;
    }
    // The division drops a partly visible last row: a list 1000 high with lines of 216 shows at
    // most 4.
    return std::min(static_cast<int>(items), frame.layout.listRect.Height() / height);
}

} // namespace

void PaintListRow(Canvas& canvas, const Rect& row, int index, const TagList* record,
                  const CLineStyle& lineStyle) {
    // The same inset as in DrawResultLine, so gap and band meet without a seam or an overlap.
    PaintBackgroundAround(canvas, row, InsetLine(row, LineMode::List));
    // DrawResultLine shrinks the rectangle it is given, so it gets a copy.
    Rect band = row;
    DrawResultLine(index, canvas, band, record, LineMode::List, LineEmphasis::Normal, lineStyle);
}

// The background goes only where no band will be, so no pixel is filled twice: a full-screen
// fill is a large part of a frame's cost.
void PaintResultsScreen(Canvas& canvas, const CScreenFrame& frame, std::span<const TagList* const> items,
                        int firstIndex, const CLineStyle& lineStyle) {
    const Rect& list = frame.layout.listRect;
    const int height = frame.layout.lineHeight;
    const int rows = WholeRows(frame, items.size());
    // With no rows the inner rectangle has no height, and the strips above and below it together
    // cover the whole client area.
    PaintBackgroundAround(canvas, frame.client, {list.left, list.top, list.right, list.top + rows * height});
    for (int i = 0; i < rows; ++i) {
        const int top = list.top + i * height;
        const Rect row{list.left, top, list.right, top + height};
        // The item's index is passed, not the row on screen, so an item keeps its band shade when
        // the list scrolls.
        PaintListRow(canvas, row, firstIndex + i, items[static_cast<size_t>(i)], lineStyle);
    }
}

void PaintInformationScreen(Canvas& canvas, const CScreenFrame& frame, const CInformationContent& content,
                            const CLineStyle& lineStyle) {
    // These screens draw no row bands that would cover the old picture, so the whole client area
    // is cleared first.
    PaintBackground(canvas, frame.client);
    const Rect area = ContentArea(frame);
    CCanvasStateScope state(canvas);
    canvas.SetTransparentText(true);
    canvas.SetTextColour(kDefaultTextColour);
    const int mode = content.infoMode;
    if (mode == INFO_DATE_TIME) {
        PaintDateTime(canvas, area);
    } else if (mode == INFO_PODIUM) {
        PaintSpecialList(canvas, area, content.specialListTitle, content.specialListSlots, frame.lines,
                         lineStyle);
    } else if (mode == INFO_ALL_RACES) {
        PaintAllRaces(canvas, area, content.raceInformation);
    } else if (mode >= INFO_RACE_BASE) {
        // The distance from the base selects the race: INFO_RACE_BASE + 2 passes 2. A mode that
        // matches no branch leaves just the background.
        PaintOneRace(canvas, area, content.raceInformation, mode - INFO_RACE_BASE);
    }
}

void PaintSponsorBand(Canvas& canvas, const CScreenFrame& frame, int infoMode) {
    if (!frame.sponsorImage) {
        return;
    }
    const Rect& band = frame.layout.sponsorRect;
    // Only the results screen gets the shaded band; elsewhere the image stands on the plain
    // background. Either fill must come before the image, which is drawn over it.
    if (infoMode == INFO_RESULTS) {
        FillShaded(canvas, band, kSponsorBandColour, kSponsorBandShade);
    } else {
        PaintBackground(canvas, band);
    }
    DrawImageFitted(canvas, frame.sponsorImage, band, ImageAlign::Center);
}
