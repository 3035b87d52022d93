#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "base/Rect.h"

class CMonitorList;

// The display window's screen modes: 0 reduced, 1 maximum, n >= 2 full screen on monitor n - 1.
constexpr int SCREEN_MODE_REDUCED = 0;
constexpr int SCREEN_MODE_MAXIMUM = 1;

// The taskbar room that maximum mode leaves at the bottom of the primary screen.
constexpr int kMaximumModeBottomMargin = 30;
// ReducedInnerSize gives the list's size; the reduced window adds this fixed strip to its height,
// whatever the drag strip's height.
constexpr int kReducedInnerSizeStrip = 30;

enum class StayOnTop {
    Unchanged,
    Set,
    Cleared,
};

// Where a screen mode puts the display window and what it shows of its own controls.
struct CScreenPlacement {
    int mode = SCREEN_MODE_REDUCED;
    // Screen coordinates.
    Rect windowRect;
    int handleHeight = 0;
    bool closeButtonShown = false;
    StayOnTop stayOnTop = StayOnTop::Unchanged;

    bool operator==(const CScreenPlacement&) const = default;
};

struct CScreenModeInputs {
    Rect reducedRect;
    // The primary screen from its origin, as the desktop reports it.
    Rect primaryArea;
    int reducedHandleHeight = 30;
    bool topMostWhenReduced = false;
};

struct CScreenModeChange {
    // The numbers for "Can't get information on Monitor %d !", in the order they were found
    // missing. Maximum mode names 2 when monitor 1 is missing.
    std::vector<int> missingMonitors;
    // None: the window stays as it is (the mode is already current, or a missing monitor fell
    // back to maximum mode while already maximised).
    std::optional<CScreenPlacement> placement;
};

// The close button sits on the drag strip: it is shown exactly when there is one.
bool ShowsCloseButton(int handleHeight);

// What asking for `mode` does while `currentMode` is shown. A full-screen mode on a missing
// monitor falls back to maximum mode. Looking a monitor up builds the monitor list when needed.
CScreenModeChange ChangeScreenMode(int currentMode, int mode, const CScreenModeInputs& inputs,
                                   CMonitorList& monitors);

// The reduced rectangle after the ReducedInnerSize setting ("<w>x<h>"): unchanged unless both
// numbers read and both are above 0 (a negative size would turn the window inside out).
Rect ApplyReducedInnerSize(const Rect& reducedRect, std::string_view innerSize);
