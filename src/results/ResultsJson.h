#pragma once

#include <cstdint>
#include <string>

#include "base/Chrono.h"

class CDisplayState;
class CJsonWriter;
class CResultList;
class TagList;

// The results feed's format (docs/results-feed.md), told in every document and message: a reader
// that meets another version knows the fields may have changed.
inline constexpr int kResultsFeedVersion = 1;

// {"version":1,"at":<ms>,"results":[<item>,...]}: every listed item, oldest first. `now` gives
// "at", milliseconds since 1970.
std::string ResultsDocument(const CResultList& results, const CChrono& now);
// {"version":1,"at":<ms>,"state":<state>}, the race clocks as they stand at `now`.
std::string StateDocument(const CDisplayState& state, const CChrono& now);

// The parts the documents and the feed's messages are made of, in UTF-8.
// The members "version":1,"at":<ms> of an open object.
void WriteVersionAndMoment(CJsonWriter& json, const CChrono& now);
// {"id":<n>,"fields":<the record's keywords and values, or null for a blank row>}
void WriteListItem(CJsonWriter& json, std::uint64_t id, const TagList* record);
// [<item>,...]
void WriteListItems(CJsonWriter& json, const CResultList& results);
// {"mode":...,"race":...,"races":[...],"racesReceived":<ms>,"podium":[...],"special":{...}}
void WriteState(CJsonWriter& json, const CDisplayState& state, const CChrono& now);
