// The result list: new results appended, duplicates dropped, corrections put in place.
#include "results/ResultList.h"

#include <algorithm>
#include <optional>

#include "results/ResultMatch.h"

// Keeps the result records in arrival order and tells observers of each change. Every change is
// made first, then counted in the version, then told, so an observer sees the list as it has
// become. Searches walk back from the newest item and compare the stored number before reading
// further values. NewestTop gives 18 for 30 items and 12 rows.
int CResultList::NewestTop(int rows) const {
    return std::max(0, Count() - rows);
}

namespace {

// How far back duplicates and corrections are looked for; the cost of a search stays constant.
constexpr int kSearchDepth = 10;

// Compared first, alone: it differs between most results.
constexpr std::string_view kFirstKeyword = "NUMBER";

} // namespace

// The number is read from the member, as the parameter has been moved from by then; this needs
// tags to stay declared before number. The view survives a move of the entry, because the record
// itself stays where it is on the heap.
CResultList::Entry::Entry(std::unique_ptr<TagList> record, std::uint64_t identifier)
    : tags(std::move(record)), id(identifier),
      number(tags ? FindTagView(*tags, kFirstKeyword) : std::string_view()) {}

const TagList* CResultList::Item(int index) const {
    if (index < 0 || index >= Count()) {
        return nullptr;
    }
    return m_items[static_cast<size_t>(index)].tags.get();
}

std::uint64_t CResultList::ItemId(int index) const {
    if (index < 0 || index >= Count()) {
        return 0;
    }
    return m_items[static_cast<size_t>(index)].id;
}

void CResultList::SetTopIndex(int index) {
    m_topIndex = std::clamp(index, 0, std::max(0, Count() - 1));
}

void CResultList::Append(std::unique_ptr<TagList> tags) {
    // Raised before use, so 0 is never given to an item. Clear does not reset the counter, so
    // identifiers are not reused.
    const Entry& entry = m_items.emplace_back(std::move(tags), ++m_lastId);
    ++m_version;
    Tell({ListChangeKind::Appended, entry.id, entry.tags.get()});
}

void CResultList::Replace(int index, std::unique_ptr<TagList> tags) {
    if (index >= 0 && index < Count()) {
        Entry& entry = m_items[static_cast<size_t>(index)];
        // The new entry takes the old identifier and reads its number afresh. The former record is
        // destroyed here, so pointers got from Item for it end.
        entry = Entry(std::move(tags), entry.id);
        ++m_version;
        Tell({ListChangeKind::Replaced, entry.id, entry.tags.get()});
    }
}

void CResultList::DropOldest(int count) {
    const int dropped = std::clamp(count, 0, Count());
    m_items.erase(m_items.begin(), m_items.begin() + dropped);
    // With item 7 on top and 5 dropped, the same item is now at 2; with 9 dropped, -2 is clamped
    // to 0.
    SetTopIndex(m_topIndex - dropped);
    if (dropped > 0) {
        ++m_version;
        Tell({ListChangeKind::DroppedOldest, 0, nullptr, dropped});
    }
}

void CResultList::Clear() {
    const bool had = !m_items.empty();
    m_items.clear();
    m_topIndex = 0;
    if (had) {
        ++m_version;
        Tell({ListChangeKind::Cleared});
    }
}

CSubscription CResultList::ObserveChanges(std::function<void(const CListChange&)> observer) {
    return m_observers.Add(std::move(observer));
}

void CResultList::Tell(const CListChange& change) const {
    m_observers.Tell(change);
}

int CResultList::FindDuplicate(const TagList& tags) const {
    return FindAmongNewest(tags, DuplicateValues);
}

int CResultList::FindCorrection(const TagList& tags) const {
    return FindAmongNewest(tags, CorrectionValues);
}

template <typename ValuesOf> int CResultList::FindAmongNewest(const TagList& tags, ValuesOf valuesOf) const {
    const std::string_view number = FindTagView(tags, kFirstKeyword);
    std::optional<decltype(valuesOf(tags))> wanted;
    const int searched = std::min(Count(), kSearchDepth);
    for (int back = 0; back < searched; ++back) {
        const Entry& entry = m_items[m_items.size() - 1 - static_cast<size_t>(back)];
        // A blank row is passed over but still uses up one of the steps searched.
        if (!entry.tags || entry.number != number) {
            continue;
        }
        if (!wanted) {
            // Read at the first equal number and kept for the rest of the search; when no number
            // matches, the other values are never read.
            wanted = valuesOf(tags);
        }
        if (valuesOf(*entry.tags) == *wanted) {
            return Count() - 1 - back;
        }
    }
    return -1;
}
