#pragma once

#include <optional>

#include "display/ScreenPainter.h"

class CDisplayState;

// How the results screen shows its list.
struct CListPaint {
    // False while the list is hidden (the display state refills it): its rows show the background.
    bool visible = true;
    // The first list item shown; none: the state's own (the window's). A drawing of the state
    // elsewhere keeps a list position of its own.
    std::optional<int> firstIndex = std::nullopt;
};

// Paints the whole window from the display state: the background, the result lines or the
// information screen of the mode, then the sponsor band, the spectators' QR code, the operator's
// message and the stale mark.
void PaintDisplay(Canvas& canvas, const CScreenFrame& frame, const CDisplayState& state,
                  const CLineStyle& lineStyle, const CListPaint& list = {});

// The list items the results screen shows: from the first visible item (`firstIndex`, the state's
// own when none), as many whole rows as the list area holds.
std::vector<const TagList*> VisibleItems(const CDisplayState& state, const CScreenFrame& frame,
                                         std::optional<int> firstIndex = std::nullopt);
