#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "intake/TagList.h"

class CRaceFilters;

// The last special list received ("[PODIUM]", "[PODIUM+]" or "[STAYERS]" and its entries): its
// title and up to 101 decoded entries, in order. A slot is filled when it holds a keyword.
class CSpecialList {
public:
    static constexpr int kSlotCount = 101;

    const std::string& Title() const { return m_title; }
    // An empty record for a slot out of range.
    const TagList& Slot(int k) const;
    const std::array<TagList, kSlotCount>& Slots() const { return m_slots; }

    // Takes a line that starts with one of the three titles. The title always changes; the
    // entries are kept when a "[PODIUM+]" line's first entry is no displayable result.
    // Its entries are decoded as result lines through the filters.
    void Take(std::string_view line, const CRaceFilters& filters);
    void EmptySlots();

private:
    void TakeEveryEntry(const std::vector<std::string>& entries, const CRaceFilters& filters);
    void TakeFilledEntries(const std::vector<std::string>& entries, const CRaceFilters& filters);

    std::string m_title = "[PODIUM+]";
    std::array<TagList, kSlotCount> m_slots;
};
