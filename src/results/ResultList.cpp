/*
 * Keeps the listed results and the index of the first visible one, and searches the newest items
 * for a record that matches an incoming one. Both searches run the same template and differ only
 * in the function that reads the deciding values. Blank rows count as items but match nothing.
 * Dropping the oldest items shifts the indexes, so one found by a search holds only until then.
 */
#include "results/ResultList.h"

#include <algorithm>
#include <optional>

#include "results/ResultMatch.h"

int CResultList::NewestTop(int rows) const {
    return std::max(0, Count() - rows);
}

namespace {

// How far back duplicates and corrections are looked for; the cost of a search stays constant.
constexpr int kSearchDepth = 10;

// Compared first, alone: it differs between most results.
constexpr std::string_view kFirstKeyword = "NUMBER";

} // namespace

// Reads through tags because record is already moved from; this relies on tags being declared
// before number.
CResultList::Entry::Entry(std::unique_ptr<TagList> record)
    : tags(std::move(record)), number(tags ? FindTagView(*tags, kFirstKeyword) : std::string_view()) {}

const TagList* CResultList::Item(int index) const {
    if (index < 0 || index >= Count()) {
        return nullptr;
    }
    return m_items[static_cast<size_t>(index)].tags.get();
}

void CResultList::SetTopIndex(int index) {
    // With no items the upper bound would be -1, below the lower one, which std::clamp does not
    // allow.
    m_topIndex = std::clamp(index, 0, std::max(0, Count() - 1));
}

void CResultList::Append(std::unique_ptr<TagList> tags) {
    m_items.emplace_back(std::move(tags));
}

void CResultList::Replace(int index, std::unique_ptr<TagList> tags) {
    if (index >= 0 && index < Count()) {
        m_items[static_cast<size_t>(index)] = Entry(std::move(tags));
    }
}

void CResultList::DropOldest(int count) {
    const int dropped = std::clamp(count, 0, Count());
    m_items.erase(m_items.begin(), m_items.begin() + dropped);
    // Comes after the erase because the limit depends on the new count. With 5 dropped, top 12
    // becomes 7 and top 3 becomes 0.
    SetTopIndex(m_topIndex - dropped);
}

void CResultList::Clear() {
    m_items.clear();
    m_topIndex = 0;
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
    // Of 25 items, indexes 24 down to 15 are tried.
    const int searched = std::min(Count(), kSearchDepth);
    for (int back = 0; back < searched; ++back) {
        const Entry& entry = m_items[m_items.size() - 1 - static_cast<size_t>(back)];
        if (!entry.tags || entry.number != number) {
            continue;
        }
        if (!wanted) {
            wanted = valuesOf(tags);
        }
        if (valuesOf(*entry.tags) == *wanted) {
            return Count() - 1 - back;
        }
    }
    return -1;
}
