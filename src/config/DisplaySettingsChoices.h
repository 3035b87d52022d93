#pragma once

#include <string>
#include <vector>

// The choices the display settings dialog offers and the rules it keeps, in the current
// language (Windows-1252).

// A list entry and the value it stands for.
struct CValueChoice {
    std::string text;
    int value;

    bool operator==(const CValueChoice&) const = default;
};

// "Reduced", "Maximum", "Full screen", then "Full screen n" for each monitor n from 2, so that
// entry n stands for screen mode n.
std::vector<std::string> DisplayModeEntries(int monitorCount);

// A screen mode beyond the monitors there are (more than the count + 1) becomes the count; with
// no monitor listed the count is taken as 1.
int ClampDisplayMode(int mode, int monitorCount);

// "None" (0), then "%d sec" for 5, 10, ... 60 seconds.
std::vector<CValueChoice> DisplayDelayChoices();

// The path a display configuration is saved to: ".mon" is appended unless the name already ends
// with ".mon" in any case.
std::string WithMonSuffix(const std::string& path);
