#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "intake/DetectionFilters.h"

// The rows of the presentation filters dialog: row i shows entry i of the all-races filter.
struct CFilterRow {
    std::string detectors;
    std::string passes;
};

using FilterRows = std::array<CFilterRow, CDetectionFilters::kEntryCount>;

enum class FilterRowProblem {
    DetectorEmpty,
    UnexpectedCharacters,
    InvalidPass,
};

// What is wrong with one row as typed, or nothing. Passes are read exactly as SetPasses reads
// them, so a row accepted here never loses an item when it is stored.
std::optional<FilterRowProblem> ValidateRow(std::string_view detectors, std::string_view passes);

// The message shown for a problem, in the current language (Windows-1252).
std::string_view FilterRowMessage(FilterRowProblem problem);

// The rows of a filter, as the dialog shows them when it opens.
FilterRows FilterToRows(const CDetectionFilters& filter);

struct CRowProblem {
    size_t row;
    FilterRowProblem problem;
};

// Checks rows 0, 1 and 2 in order. At the first problem nothing changes and the problem is
// returned. Otherwise the filter is replaced by the rows that name detectors (moved up to fill
// the rows left empty) and its text form is written to Filters/AllRacesFilterString.
std::optional<CRowProblem> StoreFilterRows(const FilterRows& rows, CDetectionFilters& filter);
