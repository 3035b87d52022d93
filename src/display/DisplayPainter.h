#pragma once

#include "display/ScreenPainter.h"

class CDisplayState;

// How the results screen shows its list.
struct CListPaint {
    // False while the list is hidden (the display state refills it): its rows show the background.
    bool visible = true;
};

// Paints the whole window from the display state: the background, the result lines or the
// information screen of the mode, then the sponsor band and the stale mark. Returns the information mode for
// the following paints; when it differs from the state's, the chosen race is gone and the caller lets the
// state fall back to all races (CDisplayState::FallBackToAllRaces).
int PaintDisplay(Canvas& canvas, const CScreenFrame& frame, const CDisplayState& state,
                 const CLineStyle& lineStyle, const CListPaint& list = {});

// The list items the results screen shows: from the first visible item, as many whole rows as
// the list area holds.
std::vector<const TagList*> VisibleItems(const CDisplayState& state, const CScreenFrame& frame);
