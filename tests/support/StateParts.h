#pragma once

#include "config/Settings.h"
#include "intake/RaceFilters.h"
#include "results/DelayedDisplay.h"
#include "results/DisplayState.h"

// What a display state uses, a test's own: settings at their start values, no filters, no delay.
struct StateParts {
    CProgramSettings settings;
    CRaceFilters filters;
    CDelayedDisplay delayed;

    operator CDisplayStateParts() { return {settings, filters, delayed}; }
};
