#pragma once

// What the display window shows: the value of each Information choice of the settings dialog.
constexpr int INFO_RESULTS = 1;
constexpr int INFO_DATE_TIME = 2;
constexpr int INFO_PODIUM = 3;
constexpr int INFO_ALL_RACES = 4;
// Offered only when the dialog has no display window; choosing it changes nothing.
constexpr int INFO_TIMING = 5;
// INFO_RACE_BASE + k shows race k of the race list alone.
constexpr int INFO_RACE_BASE = 100;
