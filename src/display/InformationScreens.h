#pragma once

#include <span>
#include <string>
#include <string_view>

#include "base/Chrono.h"
#include "base/ColorRef.h"
#include "base/Rect.h"
#include "display/LinePainter.h"
#include "intake/TagList.h"
#include "results/RaceInfo.h"

class Canvas;

// The date and the time of day, one above the other.
void PaintDateTime(Canvas& canvas, const Rect& content);

// Every race of the list on a row of its own: name above, running clock below.
void PaintAllRaces(Canvas& canvas, const Rect& content, const CRaceInformation& raceInformation);

// Race `race` alone; the screen says so when the list has no such race.
void PaintOneRace(Canvas& canvas, const Rect& content, const CRaceInformation& raceInformation, int race);

// The special list's rows, laid out by its title.
void PaintSpecialList(Canvas& canvas, const Rect& content, std::string_view title,
                      std::span<const TagList> slots, int lines, const CLineStyle& lineStyle);

// What a race row shows: its clock run on from the moment the list came, or "not started".
struct RaceClock {
    std::string text;
    ColorRef colour = 0;
};

RaceClock ComputeRaceClock(std::string_view time, const CChrono& receivedAt, const CChrono& now);

// Today's date as "%d %B %Y" in the user's language, Windows-1252.
std::string LocalDateText(std::int64_t moment);
