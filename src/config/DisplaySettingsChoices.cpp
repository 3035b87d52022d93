// The choices the display settings dialog offers and the rules it keeps, in the current language.
#include "config/DisplaySettingsChoices.h"

#include <algorithm>
#include <cctype>

#include "base/Language.h"

namespace {

// The order gives the stored mode number. The literal is split after \xE9 because the following
// "d" is a hexadecimal digit and would be read as part of the escape.
constexpr TextPair kDisplayModes[] = {
    {"R\xE9"
     "duit",
     "Reduced"},
    {"Maximale", "Maximum"},
    {"Plein Ecran", "Full screen"},
};
constexpr int kFullScreenEntry = 2;

constexpr int kDelayStepSeconds = 5;
constexpr int kLongestDelaySeconds = 60;

} // namespace

// An entry's index is its display mode. With three monitors, index 3 is "Full screen 2" and index
// 4 "Full screen 3"; the first monitor's entry carries no number.
std::vector<std::string> DisplayModeEntries(int monitorCount) {
    std::vector<std::string> entries;
    for (const TextPair& mode : kDisplayModes) {
        entries.emplace_back(Tr(mode));
    }
    const std::string fullScreen(Tr(kDisplayModes[kFullScreenEntry]));
    for (int monitor = 2; monitor <= monitorCount; ++monitor) {
        entries.push_back(fullScreen + " " + std::to_string(monitor));
    }
    return entries;
}

int ClampDisplayMode(int mode, int monitorCount) {
    // A count of zero or less is treated as one monitor.
    const int monitors = std::max(monitorCount, 1);
    return mode > monitors + 1 ? monitors : mode;
}

std::vector<CValueChoice> DisplayDelayChoices() {
    std::vector<CValueChoice> choices{{std::string(Tr({"Aucun", "None"})), 0}};
    // The upper bound is included: 5, 10 and so on to 60, after the entry for 0.
    for (int seconds = kDelayStepSeconds; seconds <= kLongestDelaySeconds; seconds += kDelayStepSeconds) {
        choices.push_back({std::to_string(seconds) + " sec", seconds});
    }
    return choices;
}

std::string WithMonSuffix(const std::string& path) {
    // A path shorter than four characters is compared whole, since the subtraction would wrap
    // below zero. "a.Mon" stays as it is; "a.txt" becomes "a.txt.mon".
    std::string tail = path.size() >= 4 ? path.substr(path.size() - 4) : path;
    std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return std::toupper(c); });
    return tail == ".MON" ? path : path + ".mon";
}
