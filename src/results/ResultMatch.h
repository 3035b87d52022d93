#pragma once

#include <array>
#include <string>
#include <string_view>

#include "intake/TagList.h"

// When two results are the same, and when a result names the same competitor at the same pass (a
// time correction replaces such a line). The result list's searches and the event record both
// decide by these values; a keyword absent from a record reads as empty text, and values compare
// as exact text.
enum class ResultMatch {
    Duplicate,
    Correction,
};

inline constexpr std::size_t kDuplicateValueCount = 11;
inline constexpr std::size_t kCorrectionValueCount = 7;

// The values that decide each match, from the first pair of each keyword. Views into the record.
std::array<std::string_view, kDuplicateValueCount> DuplicateValues(const TagList& tags);
std::array<std::string_view, kCorrectionValueCount> CorrectionValues(const TagList& tags);

// The same values in one text: two records match exactly when their keys are equal.
std::string MatchKey(const TagList& tags, ResultMatch match);
