#include "display/WindowLayout.h"

#include <algorithm>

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

int LineHeight(const Rect& listRect, int lines) {
    const int height = std::max(listRect.Height(), 0) / std::max(lines, 1);
    return std::min(height, kMaxLineHeight);
}

Rect ContentArea(const Rect& client, const CWindowLayout& layout, bool hasSponsorImage, bool sponsorBottom,
                 int handleHeight) {
    Rect content{client.left + 5, client.top + 3, client.right - 10, client.bottom - 3};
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
