// The Information list of the display settings dialog, and the mode the shortcut steps to.
#include "results/InformationChoices.h"

#include <algorithm>

#include "base/Language.h"
#include "results/InfoModes.h"

// Builds the entries of the Information list, keeps the selection valid after a refill and steps
// the display mode round a cycle. Race k is numbered INFO_RACE_BASE + k in the list and in the
// stepping alike, so the two must change together.
std::vector<CValueChoice> InformationChoices(const CRaceInformation* races) {
    std::vector<CValueChoice> choices{
        {std::string(Tr({"Date et heure", "Date and time"})), INFO_DATE_TIME},
        {std::string(Tr({"R\xE9sultats", "Results"})), INFO_RESULTS},
        {"Podium", INFO_PODIUM},
    };
    if (races == nullptr) {
        choices.push_back({std::string(Tr({"Chronom\xE8tre", "Timing"})), INFO_TIMING});
        return choices;
    }
    choices.push_back({std::string(Tr({"Toutes les courses", "All races"})), INFO_ALL_RACES});
    int value = INFO_RACE_BASE;
    for (const RaceEntry& race : races->Races()) {
        choices.push_back({race.name, value++});
    }
    return choices;
}

int RefilledChoiceIndex(int previousIndex, int entryCount) {
    if (entryCount <= 0) {
        return -1;
    }
    // An empty list has to be handled above: with 0 entries the bounds would be 0 and -1, which
    // std::clamp does not allow.
    return std::clamp(previousIndex, 0, entryCount - 1);
}

int NextInformationMode(int mode, int raceCount) {
    switch (mode) {
    case INFO_RESULTS:
        return INFO_DATE_TIME;
    case INFO_DATE_TIME:
        return INFO_ALL_RACES;
    case INFO_PODIUM:
        return INFO_PODIUM;
    case INFO_ALL_RACES:
        return raceCount > 0 ? INFO_RACE_BASE : INFO_RESULTS;
    default:
        break;
    }
    const int race = mode - INFO_RACE_BASE;
    // With 3 races, mode 101 steps to 102, and 102, the last race, falls through to Results. A
    // mode below the base gives a negative race and ends there too.
    if (race >= 0 && race + 1 < raceCount) {
        return mode + 1;
    }
    return INFO_RESULTS;
}
