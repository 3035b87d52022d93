// How the display window's client area is shared between strip, sponsor band, list and stale mark.
#include "display/WindowLayout.h"

#include <algorithm>

// The list gives up the full sponsorHeight and the one-pixel gap comes off the band. With a free
// area from 20 to 620 and 100 for sponsors at the bottom, the list runs from 20 to 520 and the
// band from 521 to 620.
CWindowLayout ComputeWindowLayout(const Rect& client, int handleHeight, int sponsorHeight, bool sponsorBottom,
                                  int lines) {
    CWindowLayout layout;
    layout.freeArea = client;
    layout.freeArea.top += handleHeight;
    layout.listRect = layout.freeArea;
    layout.sponsorRect = layout.freeArea;
    if (sponsorBottom) {
        layout.listRect.bottom -= sponsorHeight;
        layout.sponsorRect.top = layout.listRect.bottom + 1;
    } else {
        layout.listRect.top += sponsorHeight;
        layout.sponsorRect.bottom = layout.listRect.top - 1;
    }
    layout.lineHeight = LineHeight(layout.listRect, lines);
    return layout;
}

CWindowLayout ComputeWindowLayout(const Rect& client, int handleHeight, const C2ndMonConfig& config) {
    Rect above = client;
    Rect strip;
    if (config.m_bStaleMark != 0) {
        // Sized from the height without the drag strip, but handleHeight stays in `above`, because
        // the call below takes it off the top itself.
        const int height = StaleStripHeight(client.Height() - handleHeight);
        strip = {client.left, client.bottom - height, client.right, client.bottom};
        above.bottom = strip.top;
    }
    CWindowLayout layout = ComputeWindowLayout(above, handleHeight, config.m_sponsorHeight,
                                               config.m_bSponsorBottom != 0, config.m_lines);
    layout.staleRect = strip;
    return layout;
}

int StaleStripHeight(int freeHeight) {
    // A free height of 560 gives 14, 1080 gives 27, and from 1920 up the strip stays at 48.
    return std::clamp(freeHeight / 40, 14, 48);
}

int LineHeight(const Rect& listRect, int lines) {
    // Rounds down, so before the cap 610 pixels over 20 lines give 30 each and leave 10 unused.
    const int height = std::max(listRect.Height(), 0) / std::max(lines, 1);
    return std::min(height, kMaxLineHeight);
}

Rect ContentArea(const Rect& client, const CWindowLayout& layout, bool hasSponsorImage, bool sponsorBottom,
                 int handleHeight) {
    // A staleRect without height means that the mark is off.
    const int bottom = layout.staleRect.Height() > 0 ? layout.staleRect.top : client.bottom;
    Rect content{client.left + 5, client.top + 3, client.right - 10, bottom - 3};
    // Without an image the content takes the band's space, though the layout still reserves it.
    if (hasSponsorImage) {
        if (sponsorBottom) {
            content.bottom -= layout.sponsorRect.Height();
        } else {
            content.top += layout.sponsorRect.Height();
        }
    }
    content.top += handleHeight;
    return content;
}
