// The information screens: date and time, the races and their clocks, one race alone.
#include "display/InformationScreens.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "base/Language.h"
#include "display/Canvas.h"
#include "display/FittedText.h"
#include "display/ScreenColours.h"

namespace {

// Paints the information screens as fitted texts, each a name or date with a clock beneath it. The
// race screens read the received race list and pass each race's time through ComputeRaceClock,
// which yields both the text and its colour. That colour is set on the canvas before the texts are
// drawn.
constexpr TextPair kNotStarted{"Non d\xE9marr\xE9"
                               "e",
                               "Not yet started"};
constexpr TextPair kNoRace{"Aucune course", "No race"};

// A name in the top third of the area, its clock in the lower two thirds.
void PaintNameOverClock(Canvas& canvas, const Rect& area, std::string_view name, std::string_view clock) {
    const int h = area.Height();
    // Rounding can make the two parts overlap by a pixel: a height of 100 ends the name at 34 and
    // starts the clock at 33.
    DrawFittedText(canvas, {area.left, area.top, area.right, area.bottom - 2 * h / 3}, name);
    DrawFittedText(canvas, {area.left, area.top + h / 3, area.right, area.bottom}, clock);
}

Rect InsetByTenth(const Rect& rect) {
    const int side = rect.Width() / 10;
    return {rect.left + side, rect.top, rect.right - side, rect.bottom};
}

} // namespace

RaceClock ComputeRaceClock(std::string_view time, const CChrono& receivedAt, const CChrono& now) {
    // No running clock means the race has not started, and its row gets the words and colour for
    // that.
    const std::optional<CChrono> clock = RunningClock(time, receivedAt, now);
    if (!clock) {
        return {std::string(Tr(kNotStarted)), kNotStartedColour};
    }
    return {clock->FormatClock(), kClockColour};
}

std::string LocalDateText(std::int64_t moment) {
    return CChrono::FormatLocalTime(moment, "%d %B %Y", TimeWords::User);
}

void PaintDateTime(Canvas& canvas, const Rect& content) {
    const CChrono now = CChrono::Now();
    CChrono timeOfDay;
    timeOfDay.SetTimeOfDay();
    canvas.SetTextColour(kClockColour);
    PaintNameOverClock(canvas, content, LocalDateText(now.Seconds()), timeOfDay.FormatClock());
}

void PaintAllRaces(Canvas& canvas, const Rect& content, const CRaceInformation& raceInformation) {
    const std::vector<RaceEntry>& races = raceInformation.Races();
    if (races.empty()) {
        // Leaving here also protects the division by the number of races and the use of the
        // longest name below.
        return;
    }
    // The longest name, the first of equals, sizes every row alike.
    const auto longest =
        std::max_element(races.begin(), races.end(), [](const RaceEntry& a, const RaceEntry& b) {
            // Length is counted in bytes, not in drawn width.
            return a.name.size() < b.name.size();
        });
    const std::string_view measure = longest->name;
    const int n = content.Height() / static_cast<int>(races.size());
    // With a height of 600 and 4 races, n is 150 and w is 65. The name then takes 10 to 75 within
    // its row and the clock 90 to 140. At n of 20 or less no height remains and the row stays
    // blank.
    const int w = (n - 20) / 2;
    const Rect columns = InsetByTenth(content);
    // Read once, so that all rows run their clocks to the same moment.
    const CChrono now = CChrono::Now();
    for (size_t r = 0; r < races.size(); ++r) {
        const int rowTop = content.top + static_cast<int>(r) * n;
        const RaceClock clock = ComputeRaceClock(races[r].time, raceInformation.ReceivedAt(), now);
        canvas.SetTextColour(clock.colour);
        DrawFittedText(canvas, {columns.left, rowTop + 10, columns.right, rowTop + n - 10 - w}, races[r].name,
                       measure);
        DrawFittedText(canvas, {columns.left, rowTop + 10 + w + n / 10, columns.right, rowTop + n - 10},
                       clock.text, measure);
    }
}

void PaintOneRace(Canvas& canvas, const Rect& content, const CRaceInformation& raceInformation, int race) {
    const Rect area = InsetByTenth(content);
    const RaceEntry* entry = raceInformation.Race(race);
    // A missing race has no clock to compute, so this branch sets its own colour and leaves the
    // lower part empty.
    if (!entry) {
        canvas.SetTextColour(kDefaultTextColour);
        PaintNameOverClock(canvas, area, Tr(kNoRace), "");
        return;
    }
    const RaceClock clock = ComputeRaceClock(entry->time, raceInformation.ReceivedAt(), CChrono::Now());
    canvas.SetTextColour(clock.colour);
    PaintNameOverClock(canvas, area, entry->name, clock.text);
}
