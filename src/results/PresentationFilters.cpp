// The rows of the presentation filters dialog: checked as typed, read from and made into filters.
#include "results/PresentationFilters.h"

#include <algorithm>

#include "base/Language.h"
#include "base/Tokens.h"
#include "config/IniStore.h"
#include "config/Settings.h"

namespace {

// Checks filter rows as typed, and converts between rows and a filter. Storing validates every row
// before the filter is touched, then rebuilds the filter and saves its text form. Each item of a
// pass list goes through two tests, its characters and then its reading as a pass or range, and
// the first failure decides the message shown.
bool IsPassCharacter(char c) {
    return (c >= '0' && c <= '9') || c == ' ' || c == kPassRangeMark;
}

std::optional<FilterRowProblem> CheckPassItem(std::string_view item) {
    const std::string marked = WithPassRangeMarks(item);
    // Tested before the reading, so that "1a" is reported as unexpected characters and not as an
    // invalid pass. The marked form is used because kPassRangeMark is the only range sign accepted
    // here.
    if (!std::all_of(marked.begin(), marked.end(), IsPassCharacter)) {
        return FilterRowProblem::UnexpectedCharacters;
    }
    int first = 0;
    int last = 0;
    if (!ReadPassItem(marked, first, last)) {
        return FilterRowProblem::InvalidPass;
    }
    return std::nullopt;
}

} // namespace

std::optional<FilterRowProblem> ValidateRow(std::string_view detectors, std::string_view passes) {
    detectors = Trim(detectors);
    passes = Trim(passes);
    // A row without passes is valid whether or not it names a detector; only passes without a
    // detector are refused.
    if (passes.empty()) {
        return std::nullopt;
    }
    if (detectors.empty()) {
        return FilterRowProblem::DetectorEmpty;
    }
    for (std::string_view item : FilterListItems(passes)) {
        if (const auto problem = CheckPassItem(item)) {
            return problem;
        }
    }
    return std::nullopt;
}

std::string_view FilterRowMessage(FilterRowProblem problem) {
    switch (problem) {
    case FilterRowProblem::DetectorEmpty:
        return Tr({"D\xE9tecteur non sp\xE9"
                   "cifi\xE9",
                   "Detector is empty"});
    case FilterRowProblem::UnexpectedCharacters:
        return Tr(
            {"Caract\xE8res inattendus dans le nombre de passages", "Unexpected characters in pass numbers"});
    case FilterRowProblem::InvalidPass:
        return Tr({"Nombre de passage invalides", "Invalid number of pass"});
    }
    return {};
}

FilterRows FilterToRows(const CDetectionFilters& filter) {
    FilterRows rows;
    for (size_t i = 0; i < rows.size(); ++i) {
        rows[i] = {filter.JoinDetectors(i), filter.JoinPasses(i)};
    }
    return rows;
}

std::optional<CRowProblem> StoreFilterRows(const FilterRows& rows, CDetectionFilters& filter) {
    for (size_t i = 0; i < rows.size(); ++i) {
        if (const auto problem = ValidateRow(rows[i].detectors, rows[i].passes)) {
            return CRowProblem{i, *problem};
        }
    }
    // Reached only when every row is valid, so a problem in the last row leaves the earlier
    // contents whole.
    filter.Clear();
    size_t entry = 0;
    for (const CFilterRow& row : rows) {
        // As typed: a row of blanks still takes an entry, which then names no detector.
        if (!row.detectors.empty()) {
            // The entry advances only for rows kept: with detectors "A", "" and "C", the last goes
            // to entry 1. A skipped row holds no passes but blanks, since ValidateRow refuses
            // passes without a detector.
            filter.SetDetectors(entry, row.detectors);
            filter.SetPasses(entry, row.passes);
            ++entry;
        }
    }
    WriteIniString(SettingsKeys::kFilters, SettingsKeys::kAllRacesFilterString, filter.ToString());
    return std::nullopt;
}
