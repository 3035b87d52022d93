#pragma once

#include <cstdint>
#include <string>

#include "intake/TagList.h"

// A listed result as the record's results table holds it: one row per competitor and pass, the
// latest listed line's values replacing the earlier ones.
struct ResultRow {
    std::string identity; // who and which pass, decided as the display decides a time correction
    std::string race;     // UTF-8
    std::int64_t number = 0;
    std::int64_t pass = 0;
    std::string names; // "lastname firstname", folded for searching (SearchText.h)
    std::string tags;  // a JSON object in UTF-8: each keyword with the value of its first pair
};

ResultRow MakeResultRow(const TagList& tags);
