// Where the display window goes in each screen mode: reduced, maximum or full screen on a monitor.
#include "display/ScreenMode.h"

#include <cstdio>
#include <string>

#include "display/Monitors.h"

namespace {

// The number the log names when monitor 1 cannot be read in maximum mode.
constexpr int kMaximumModeMissingMonitorNumber = 2;

CScreenPlacement Reduced(const CScreenModeInputs& inputs) {
    CScreenPlacement placement;
    placement.mode = SCREEN_MODE_REDUCED;
    placement.windowRect = inputs.reducedRect;
    placement.handleHeight = inputs.reducedHandleHeight;
    placement.closeButtonShown = ShowsCloseButton(inputs.reducedHandleHeight);
    // Without the setting the window's stacking is left alone, not cleared; Covering is what
    // clears it.
    placement.stayOnTop = inputs.topMostWhenReduced ? StayOnTop::Set : StayOnTop::Unchanged;
    return placement;
}

// Shared by maximum and full-screen modes: no drag strip, hence no close button.
CScreenPlacement Covering(int mode, const Rect& rect) {
    CScreenPlacement placement;
    placement.mode = mode;
    placement.windowRect = rect;
    placement.handleHeight = 0;
    placement.closeButtonShown = false;
    placement.stayOnTop = StayOnTop::Cleared;
    return placement;
}

void PlaceMaximum(const CScreenModeInputs& inputs, CMonitorList& monitors, CScreenModeChange& change) {
    // The monitor is only asked for; the desktop's own area is taken even without it.
    if (!monitors.GetMonitorByNumber(1)) {
        change.missingMonitors.push_back(kMaximumModeMissingMonitorNumber);
    }
    Rect area = inputs.primaryArea;
    // Taken off a copy, so a primary area ending at 1080 gives a window ending at 1050 and the
    // inputs stay as they were.
    area.bottom -= kMaximumModeBottomMargin;
    change.placement = Covering(SCREEN_MODE_MAXIMUM, area);
}

} // namespace

bool ShowsCloseButton(int handleHeight) {
    return handleHeight > 0;
}

CScreenModeChange ChangeScreenMode(int currentMode, int mode, const CScreenModeInputs& inputs,
                                   CMonitorList& monitors) {
    CScreenModeChange change;
    // Asking for the current mode does nothing, even if the inputs have changed since it was set.
    if (mode == currentMode) {
        return change;
    }
    if (mode == SCREEN_MODE_REDUCED) {
        change.placement = Reduced(inputs);
    } else if (mode == SCREEN_MODE_MAXIMUM) {
        PlaceMaximum(inputs, monitors, change);
    } else if (auto monitor = monitors.GetMonitorByNumber(mode - 1)) {
        // The placement carries the mode really reached: the requested one here, but
        // SCREEN_MODE_MAXIMUM after a fallback, so the new current mode has to be read from it.
        change.placement = Covering(mode, monitor->m_rect);
    } else {
        // Asking for mode 4 from reduced mode with two monitors records monitor 3 as missing and
        // then places the window as in maximum mode. Negative modes end up here too, since no
        // monitor has a number below 1.
        change.missingMonitors.push_back(mode - 1);
        if (currentMode != SCREEN_MODE_MAXIMUM) {
            PlaceMaximum(inputs, monitors, change);
        }
    }
    return change;
}

Rect ApplyReducedInnerSize(const Rect& reducedRect, std::string_view innerSize) {
    // sscanf needs a terminated string, which a view does not guarantee.
    const std::string text(innerSize);
    int width = 0;
    int height = 0;
    // Text after the second number is ignored, while a capital X stops the reading after the first
    // and leaves the rectangle unchanged.
    if (std::sscanf(text.c_str(), "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0) {
        return reducedRect;
    }
    Rect rect = reducedRect;
    rect.right = rect.left + width;
    // With the corner at 10, 20, "800x600" gives a right edge of 810 and a bottom of 20 + 30 + 600
    // = 650.
    rect.bottom = rect.top + kReducedInnerSizeStrip + height;
    return rect;
}
