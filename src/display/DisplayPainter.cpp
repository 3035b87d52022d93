// Paints the whole results screen from the display state, on whichever canvas it is given.
#include "display/DisplayPainter.h"

#include "display/OperatorMessage.h"
#include "display/SpectatorCode.h"
#include "display/StaleMark.h"
#include "results/DisplayState.h"

std::vector<const TagList*> VisibleItems(const CDisplayState& state, const CScreenFrame& frame,
                                         std::optional<int> firstIndex) {
    std::vector<const TagList*> items;
    const int height = frame.layout.lineHeight;
    // Guards the division below against a line height of zero.
    if (height <= 0) {
        return items;
    }
    const CResultList& results = state.Results();
    // Integer division drops a partial row: a list 100 high with lines of 30 holds 3.
    const int rows = frame.layout.listRect.Height() / height;
    for (int index = firstIndex.value_or(results.TopIndex());
         index < results.Count() && static_cast<int>(items.size()) < rows; ++index) {
        items.push_back(results.Item(index));
    }
    return items;
}

void PaintDisplay(Canvas& canvas, const CScreenFrame& frame, const CDisplayState& state,
                  const CLineStyle& lineStyle, const CListPaint& list) {
    const int mode = state.InfoMode();
    // Modes from INFO_DATE_TIME upwards share the information screen; a mode that is neither one
    // of these nor INFO_RESULTS gets the bare background.
    if (mode >= INFO_DATE_TIME) {
        const CSpecialList& special = state.SpecialList();
        const CInformationContent content{mode, state.RaceInformation(), special.Title(), special.Slots()};
        PaintInformationScreen(canvas, frame, content, lineStyle);
    } else if (mode == INFO_RESULTS) {
        // Settled once, so the items fetched and the index given to PaintResultsScreen start at
        // the same place.
        const int first = list.firstIndex.value_or(state.Results().TopIndex());
        // A hidden list still goes through PaintResultsScreen, only with no items.
        const std::vector<const TagList*> items =
            list.visible ? VisibleItems(state, frame, first) : std::vector<const TagList*>{};
        PaintResultsScreen(canvas, frame, items, first, lineStyle);
    } else {
        PaintBackground(canvas, frame.client);
    }
    // From here on the parts are painted in every mode and after the main screen, so where they
    // overlap the later one covers the earlier.
    PaintSponsorBand(canvas, frame, state.InfoMode());
    if (frame.spectatorCode) {
        PaintSpectatorCode(canvas, frame, state.SpectatorAddress());
    }
    PaintOperatorMessage(canvas, frame, state.Message());
    PaintStaleMark(canvas, frame.layout.staleRect, state.LinkStatus());
}
