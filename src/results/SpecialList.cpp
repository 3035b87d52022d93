// The last special list received, podium or stayers, with its decoded entries.
#include "results/SpecialList.h"

#include <vector>

#include "base/Tokens.h"
#include "intake/LineKinds.h"
#include "intake/RaceFilters.h"
#include "intake/ResultParser.h"
#include "results/ResultStatus.h"

namespace {

constexpr std::string_view kEntrySeparator = "\xA7";
// Each entry is the payload of a result line of its own.
constexpr std::string_view kEntryPrefix = "RES:1 ";

void DecodeEntry(std::string_view entry, TagList& slot, const CRaceFilters& filters) {
    std::string line(kEntryPrefix);
    line += entry;
    std::string kind;
    ParseResultLine(&filters, line, &slot, kind);
}

} // namespace

const TagList& CSpecialList::Slot(int k) const {
    // Static, because the caller gets a reference that must outlive the call.
    static const TagList kNone;
    if (k < 0 || k >= kSlotCount) {
        return kNone;
    }
    return m_slots[static_cast<size_t>(k)];
}

void CSpecialList::EmptySlots() {
    for (TagList& slot : m_slots) {
        slot.Clear();
    }
}

void CSpecialList::Take(std::string_view line, const CRaceFilters& filters) {
    const size_t titleEnd = line.find(']');
    m_title = line.substr(0, titleEnd + 1);
    const std::vector<std::string> entries = SplitTokens(line.substr(titleEnd + 1), kEntrySeparator);
    if (ClassifyLine(line) == LineKind::PodiumPlusList) {
        TakeFilledEntries(entries, filters);
    } else {
        TakeEveryEntry(entries, filters);
    }
}

void CSpecialList::TakeEveryEntry(const std::vector<std::string>& entries, const CRaceFilters& filters) {
    EmptySlots();
    for (size_t k = 0; k < entries.size() && k < m_slots.size(); ++k) {
        DecodeEntry(entries[k], m_slots[k], filters);
    }
}

void CSpecialList::TakeFilledEntries(const std::vector<std::string>& entries, const CRaceFilters& filters) {
    if (entries.empty()) {
        return;
    }
    // The first entry comes as a whole result line; it says whether the list is worth taking.
    TagList scratch;
    std::string kind;
    if (!IsDisplayableStatus(ParseResultLine(&filters, entries.front(), &scratch, kind))) {
        return;
    }
    EmptySlots();
    size_t filled = 0;
    for (const std::string& entry : entries) {
        if (filled == m_slots.size()) {
            break;
        }
        if (!entry.empty()) {
            DecodeEntry(entry, m_slots[filled++], filters);
        }
    }
}
