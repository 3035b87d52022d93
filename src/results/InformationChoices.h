#pragma once

#include <vector>

#include "config/DisplaySettingsChoices.h"
#include "results/RaceInfo.h"

// The Information list of the display settings dialog, in the current language: "Date and time",
// "Results", "Podium", then "All races" and one entry per race (INFO_RACE_BASE + k) when the
// dialog has a display window, or "Timing" when it has none.
std::vector<CValueChoice> InformationChoices(const CRaceInformation* races);

// The entry to select after a refill: the one at the same place, or the last when the list got
// shorter; -1 for an empty list.
int RefilledChoiceIndex(int previousIndex, int entryCount);

// The information mode the Ctrl+Help shortcut steps to: Results, Date and time, All races, each
// race in turn, then Results again. A podium stays; any other mode goes back to Results.
int NextInformationMode(int mode, int raceCount);
