#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Which detections are shown: up to three entries, each a list of detector identifiers and an
// optional list of pass numbers and ranges. An entry accepts a detection at one of its detectors
// (and, when it names passes, at one of them); the filter accepts when any entry does. A filter
// without detectors accepts everything.
//
// Text form: [race name "|"] entry ["\" entry ...], an entry being detectors [0xA4 passes], items
// separated by any of ",./ ". Passes are kept in the normal forms "N" and "A-B" (A < B).
class CDetectionFilters {
public:
    static constexpr size_t kEntryCount = 3;

    void Clear();
    bool IsEmpty() const;

    // Entry indexes outside 0..2 are ignored (and give empty lists and texts).
    void SetDetectors(size_t entry, std::string_view text);
    void SetPasses(size_t entry, std::string_view text);
    std::string JoinDetectors(size_t entry) const;
    std::string JoinPasses(size_t entry) const;
    const std::vector<std::string>& Detectors(size_t entry) const;
    const std::vector<std::string>& Passes(size_t entry) const;

    // Loads the filter from its text form; reading never fails, unreadable parts are dropped.
    bool FromString(std::string_view text);
    // The entries in use, without the race name.
    std::string ToString() const;

    bool IsDisplayed(std::string_view detector, int pass) const;

    const std::string& RaceName() const { return m_raceName; }

    bool operator==(const CDetectionFilters&) const = default;

private:
    std::string m_raceName;
    std::array<std::vector<std::string>, kEntryCount> m_detectors;
    std::array<std::vector<std::string>, kEntryCount> m_passes;
};

// The trimmed, non-empty items of a detector or pass list text, cut at any of ",./ ".
std::vector<std::string_view> FilterListItems(std::string_view text);

// Both "-" and this byte (as typed by a user) mark a pass range.
inline constexpr char kPassRangeMark = '\xB5';
// The item with every "-" as kPassRangeMark, so that none is read as a minus sign.
std::string WithPassRangeMarks(std::string_view item);

// Reads a pass item as "A-B" (or with kPassRangeMark for "-") or as a lone number; characters
// after the last number read are ignored. False when the item does not start with a number.
bool ReadPassItem(std::string_view item, int& first, int& last);

// Receives the decision traces of IsDisplayed, for a developer following the filters. They are
// formatted only while a hook is set; the default discards them. An empty hook restores that.
using DetectionTraceHook = std::function<void(std::string_view trace)>;
void SetDetectionTraceHook(DetectionTraceHook hook);
