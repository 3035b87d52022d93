// The results feed's JSON documents and the parts its messages are made of.
#include "results/ResultsJson.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "base/JsonWriter.h"
#include "base/Numbers.h"
#include "intake/TagListJson.h"
#include "results/DisplayState.h"
#include "results/InfoModes.h"

namespace {

// A moment as the feed gives it: milliseconds since 1970.
std::int64_t Milliseconds(const CChrono& moment) {
    // Whole seconds are scaled first and the part below a second added: 12 s and 345 ms give
    // 12345.
    return moment.Seconds() * 1000 + moment.Milliseconds();
}

// The fixed modes are matched first, and what is left counts as a race from INFO_RACE_BASE
// upwards. The views point at literals, so they stay valid after the call. WriteState tells which
// race it is in a member of its own.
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

void WriteRaces(CJsonWriter& json, const CRaceInformation& races, const CChrono& now) {
    json.StartArray();
    for (const RaceEntry& race : races.Races()) {
        // The clock is worked out from the text as sent, the moment the race list came and `now`.
        // No value means that the text gives no running clock; the entry then has "running" false
        // and a null "clock", so a reader finds the same keys in both cases.
        const std::optional<CChrono> clock = RunningClock(race.time, races.ReceivedAt(), now);
        json.StartObject();
        json.Key("name").Cp1252String(race.name);
        json.Key("sent").Cp1252String(race.time);
        json.Key("running").Bool(clock.has_value());
        if (clock) {
            json.Key("clock").String(clock->FormatClock());
        } else {
            json.Key("clock").Null();
        }
        json.EndObject();
    }
    json.EndArray();
}

// The podium block the "POD:" lines build at the top of the list: its entries with their places.
void WritePodium(CJsonWriter& json, const CDisplayState& state) {
    json.StartArray();
    const CResultList& results = state.Results();
    // Podium entries are looked for only among the rows that fit on the screen, and only as far as
    // the list reaches.
    for (int index = 0; index < results.Count() && index < state.Lines(); ++index) {
        const TagList* record = results.Item(index);
        const std::string_view kind = record ? FindTagView(*record, "CMD") : std::string_view();
        // substr throws when it starts past the end, so the start is held to the length: "POD:2"
        // leaves "2", while a blank row's empty kind leaves an empty text.
        std::string_view number = kind.substr(std::min<std::size_t>(4, kind.size()));
        int place = 0;
        // A row of another kind, or one without a readable place, is passed over rather than
        // ending the search, so entries after it are still told.
        if (!kind.starts_with("POD:") || !ReadLeadingInt(number, place)) {
            continue;
        }
        json.StartObject();
        json.Key("place").Int(place);
        json.Key("item");
        WriteListItem(json, results.ItemId(index), record);
        json.EndObject();
    }
    json.EndArray();
}

void WriteSpecialList(CJsonWriter& json, const CSpecialList& special) {
    json.StartObject();
    json.Key("title").Cp1252String(special.Title());
    json.Key("entries").StartArray();
    for (const TagList& slot : special.Slots()) {
        // Empty slots are left out, so a position in "entries" is not a slot number.
        if (!slot.Empty()) {
            WriteTagList(json, slot);
        }
    }
    json.EndArray();
    json.EndObject();
}

// {<the members>} written into a new string of about `bytes`, so that it grows once or twice.
template <typename Members> std::string Document(std::size_t bytes, Members members) {
    CJsonWriter json(bytes);
    json.StartObject();
    members(json);
    json.EndObject();
    // The text is taken only once the outer object is closed, so the members written by the
    // callback must have closed whatever they opened.
    return json.Take();
}

} // namespace

void WriteVersionAndMoment(CJsonWriter& json, const CChrono& now) {
    json.Key("version").Int(kResultsFeedVersion);
    json.Key("at").Int(Milliseconds(now));
}

void WriteListItem(CJsonWriter& json, std::uint64_t id, const TagList* record) {
    json.StartObject();
    json.Key("id").Uint(id);
    json.Key("fields");
    // A blank row keeps its id and its place in the array; only its fields are null.
    if (record) {
        WriteTagList(json, *record);
    } else {
        json.Null();
    }
    json.EndObject();
}

void WriteListItems(CJsonWriter& json, const CResultList& results) {
    json.StartArray();
    for (int index = 0; index < results.Count(); ++index) {
        WriteListItem(json, results.ItemId(index), results.Item(index));
    }
    json.EndArray();
}

void WriteState(CJsonWriter& json, const CDisplayState& state, const CChrono& now) {
    const int mode = state.InfoMode();
    json.StartObject();
    json.Key("mode").String(ModeName(mode));
    // The race is counted from the base: INFO_RACE_BASE + 2 is told as 2, and the base itself as
    // 0. In other modes the key stays, with null.
    if (mode >= INFO_RACE_BASE) {
        json.Key("race").Int(mode - INFO_RACE_BASE);
    } else {
        json.Key("race").Null();
    }
    json.Key("races");
    WriteRaces(json, state.RaceInformation(), now);
    const CChrono& received = state.RaceInformation().ReceivedAt();
    // Null until a race list has been received, so that an unset moment is not told as a time.
    if (received.IsSet()) {
        json.Key("racesReceived").Int(Milliseconds(received));
    } else {
        json.Key("racesReceived").Null();
    }
    json.Key("podium");
    WritePodium(json, state);
    json.Key("special");
    WriteSpecialList(json, state.SpecialList());
    json.EndObject();
}

std::string ResultsDocument(const CResultList& results, const CChrono& now) {
    // About what a record of the timing software takes.
    constexpr std::size_t kItemBytes = 640;
    // The size is only a first reservation: 100 items ask for 64000 bytes. The count is widened
    // before the product, which is thus computed in size_t. Capturing by reference is fine because
    // Document calls the lambda before it returns.
    return Document(static_cast<std::size_t>(results.Count()) * kItemBytes, [&](CJsonWriter& json) {
        WriteVersionAndMoment(json, now);
        json.Key("results");
        WriteListItems(json, results);
    });
}

std::string StateDocument(const CDisplayState& state, const CChrono& now) {
    return Document(1024, [&](CJsonWriter& json) {
        WriteVersionAndMoment(json, now);
        json.Key("state");
        WriteState(json, state, now);
    });
}
