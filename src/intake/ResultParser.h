#pragma once

#include <string>
#include <string_view>

#include "intake/TagList.h"

// Statuses of ParseResultLine besides the line's own status field.
inline constexpr int PARSE_NOT_A_RESULT = -20;
inline constexpr int PARSE_FILTERED_OUT = -859;
// A line status that stops the record after the identity keywords.
inline constexpr int STATUS_IDENTITY_ONLY = -8;

class CRaceFilters;

// Decodes one received line (framed, without line feed) into keyword pairs appended to tags, in
// the fixed keyword order. Results ("RES") must pass raceFilters; null skips them (lines from the
// timing software pass the program's filters, test results and samples none). tags may be null
// to classify and filter only. kind receives "RES", "POD:<position>" or, for lines that are no
// result, empty text. Returns PARSE_NOT_A_RESULT (also for "CLR": the display state acts on it),
// PARSE_FILTERED_OUT (tags untouched) or the line's status field (STATUS_IDENTITY_ONLY: only the
// identity keywords were appended).
int ParseResultLine(const CRaceFilters* raceFilters, std::string_view line, TagList* tags, std::string& kind);

// A rank with its ordinal suffix in the current language ("1er", "1\xE8re", "12\xE8me"; "1st", "12th").
std::string FormatRank(int rank, std::string_view sex);

// The initials of a first name: "jean-pierre" gives "J.P."; a name starting with "#" is kept.
std::string MakeInitials(std::string_view firstName);
