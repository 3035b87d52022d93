// The results feed's JSON documents and the parts its messages are made of.
#include "results/ResultsJson.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "base/Json.h"
#include "base/Numbers.h"
#include "intake/TagListJson.h"
#include "results/DisplayState.h"
#include "results/InfoModes.h"

namespace {

// A moment as the feed gives it: milliseconds since 1970.
std::int64_t Milliseconds(const CChrono& moment) {
    return moment.Seconds() * 1000 + moment.Milliseconds();
}

std::string_view ModeName(int mode) {
    switch (mode) {
    case INFO_RESULTS:
        return "results";
    case INFO_DATE_TIME:
        return "date-time";
    case INFO_PODIUM:
        return "podium";
    case INFO_ALL_RACES:
        return "all-races";
    default:
        return mode >= INFO_RACE_BASE ? "race" : "other";
    }
}

void AppendRaces(std::string& out, const CRaceInformation& races, const CChrono& now) {
    out += '[';
    for (const RaceEntry& race : races.Races()) {
        if (out.back() != '[') {
            out += ',';
        }
        const std::optional<CChrono> clock = RunningClock(race.time, races.ReceivedAt(), now);
        out += "{\"name\":";
        AppendCp1252JsonString(out, race.name);
        out += ",\"sent\":";
        AppendCp1252JsonString(out, race.time);
        out += clock ? ",\"running\":true,\"clock\":\"" + clock->FormatClock() + '"'
                     : ",\"running\":false,\"clock\":null";
        out += '}';
    }
    out += ']';
}

// The podium block the "POD:" lines build at the top of the list: its entries with their places.
void AppendPodium(std::string& out, const CDisplayState& state) {
    out += '[';
    const CResultList& results = state.Results();
    for (int index = 0; index < results.Count() && index < state.Lines(); ++index) {
        const TagList* record = results.Item(index);
        const std::string_view kind = record ? FindTagView(*record, "CMD") : std::string_view();
        std::string_view number = kind.substr(std::min<std::size_t>(4, kind.size()));
        int place = 0;
        if (!kind.starts_with("POD:") || !ReadLeadingInt(number, place)) {
            continue;
        }
        if (out.back() != '[') {
            out += ',';
        }
        out += "{\"place\":" + std::to_string(place) + ",\"item\":";
        AppendListItem(out, results.ItemId(index), record);
        out += '}';
    }
    out += ']';
}

void AppendSpecialList(std::string& out, const CSpecialList& special) {
    out += "{\"title\":";
    AppendCp1252JsonString(out, special.Title());
    out += ",\"entries\":[";
    for (const TagList& slot : special.Slots()) {
        if (slot.Empty()) {
            continue;
        }
        if (out.back() != '[') {
            out += ',';
        }
        AppendTagListJson(out, slot);
    }
    out += "]}";
}

} // namespace

void AppendVersionAndMoment(std::string& out, const CChrono& now) {
    out +=
        "\"version\":" + std::to_string(kResultsFeedVersion) + ",\"at\":" + std::to_string(Milliseconds(now));
}

void AppendListItem(std::string& out, std::uint64_t id, const TagList* record) {
    out += "{\"id\":" + std::to_string(id) + ",\"fields\":";
    if (record) {
        AppendTagListJson(out, *record);
    } else {
        out += "null";
    }
    out += '}';
}

void AppendListItems(std::string& out, const CResultList& results) {
    // About what a record of the timing software takes, so that the text grows once or twice.
    constexpr std::size_t kItemBytes = 640;
    out.reserve(out.size() + static_cast<std::size_t>(results.Count()) * kItemBytes);
    out += '[';
    for (int index = 0; index < results.Count(); ++index) {
        if (index > 0) {
            out += ',';
        }
        AppendListItem(out, results.ItemId(index), results.Item(index));
    }
    out += ']';
}

void AppendState(std::string& out, const CDisplayState& state, const CChrono& now) {
    const int mode = state.InfoMode();
    out += "{\"mode\":\"";
    out += ModeName(mode);
    out += "\",\"race\":";
    out += mode >= INFO_RACE_BASE ? std::to_string(mode - INFO_RACE_BASE) : "null";
    out += ",\"races\":";
    AppendRaces(out, state.RaceInformation(), now);
    const CChrono& received = state.RaceInformation().ReceivedAt();
    out += ",\"racesReceived\":";
    out += received.IsSet() ? std::to_string(Milliseconds(received)) : "null";
    out += ",\"podium\":";
    AppendPodium(out, state);
    out += ",\"special\":";
    AppendSpecialList(out, state.SpecialList());
    out += '}';
}

std::string ResultsDocument(const CResultList& results, const CChrono& now) {
    std::string json = "{";
    AppendVersionAndMoment(json, now);
    json += ",\"results\":";
    AppendListItems(json, results);
    json += '}';
    return json;
}

std::string StateDocument(const CDisplayState& state, const CChrono& now) {
    std::string json = "{";
    AppendVersionAndMoment(json, now);
    json += ",\"state\":";
    AppendState(json, state, now);
    json += '}';
    return json;
}
