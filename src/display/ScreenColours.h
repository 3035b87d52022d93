#pragma once

#include "base/ColorRef.h"

// The colours of the display's own screens (the result bands have theirs in ResultLine).
constexpr ColorRef kBackgroundColour = MakeRgb(12, 12, 0);
constexpr ColorRef kDefaultTextColour = MakeRgb(255, 128, 0);
// Running race clocks and the date and time.
constexpr ColorRef kClockColour = MakeRgb(255, 255, 0);
constexpr ColorRef kNotStartedColour = MakeRgb(255, 0, 255);
// The sponsor band on the results screen, shaded darker towards its edges.
constexpr ColorRef kSponsorBandColour = MakeRgb(0, 0, 64);
constexpr double kSponsorBandShade = -0.3;
