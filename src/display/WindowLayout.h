#pragma once

#include "base/Rect.h"
#include "config/DisplayConfig.h"

// How the display window's client area is shared, in client coordinates.
struct CWindowLayout {
    // The client area below the drag strip.
    Rect freeArea;
    // The sponsor band: one pixel shorter than the configured height, on the list's side.
    Rect sponsorRect;
    // The result list. Its items span the client width.
    Rect listRect;
    // Height of one result line.
    int lineHeight = 0;
    // The strip along the bottom where the stale mark goes (Global.BStaleMark); empty without it.
    Rect staleRect;
};

// List items are owner-drawn items whose height is a byte.
constexpr int kMaxLineHeight = 255;

CWindowLayout ComputeWindowLayout(const Rect& client, int handleHeight, int sponsorHeight, bool sponsorBottom,
                                  int lines);

// The layout under a configuration: with the stale mark, its strip is taken off the bottom of
// the client area first, so that the mark never covers a result.
CWindowLayout ComputeWindowLayout(const Rect& client, int handleHeight, const C2ndMonConfig& config);

// The stale mark's strip for a free area that high: a fortieth of it, within 14 to 48 pixels.
int StaleStripHeight(int freeHeight);

// The list height shared by `lines` rows, at most kMaxLineHeight and never negative. A line count
// below 1 counts as 1.
int LineHeight(const Rect& listRect, int lines);

// Where the information screens draw: the client area less a small margin, less the sponsor band
// when it shows an image, less the drag strip and the stale mark's strip.
Rect ContentArea(const Rect& client, const CWindowLayout& layout, bool hasSponsorImage, bool sponsorBottom,
                 int handleHeight);
