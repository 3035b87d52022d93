#include "results/ResultList.h"

#include <algorithm>
#include <array>

namespace {

// How far back duplicates and corrections are looked for; the cost of a search stays constant.
constexpr int kSearchDepth = 10;

// "NUMBER" first: it is the first pair of a record and differs between most results, so most
// comparisons stop at once.
constexpr std::array<std::string_view, 11> kDuplicateKeywords = {
    "NUMBER", "CMD", "TIME", "CLT-GAL", "CLT-SEX", "CLT-CAT", "FIRSTNAME", "LASTNAME", "RACE", "TEAM", "PASS",
};
constexpr std::array<std::string_view, 7> kCorrectionKeywords = {
    "NUMBER", "CMD", "FIRSTNAME", "LASTNAME", "RACE", "TEAM", "PASS",
};

bool SameValues(const TagList& a, const TagList& b, std::span<const std::string_view> keywords) {
    return std::all_of(keywords.begin(), keywords.end(), [&](std::string_view keyword) {
        return FindTagView(a, keyword) == FindTagView(b, keyword);
    });
}

} // namespace

const TagList* CResultList::Item(int index) const {
    if (index < 0 || index >= Count()) {
        return nullptr;
    }
    return m_items[static_cast<size_t>(index)].get();
}

void CResultList::SetTopIndex(int index) {
    m_topIndex = std::clamp(index, 0, std::max(0, Count() - 1));
}

void CResultList::Append(std::unique_ptr<TagList> tags) {
    m_items.push_back(std::move(tags));
}

void CResultList::Replace(int index, std::unique_ptr<TagList> tags) {
    if (index >= 0 && index < Count()) {
        m_items[static_cast<size_t>(index)] = std::move(tags);
    }
}

void CResultList::DropOldest(int count) {
    const int dropped = std::clamp(count, 0, Count());
    m_items.erase(m_items.begin(), m_items.begin() + dropped);
    SetTopIndex(m_topIndex - dropped);
}

void CResultList::Clear() {
    m_items.clear();
    m_topIndex = 0;
}

int CResultList::FindDuplicate(const TagList& tags) const {
    return FindAmongNewest(tags, kDuplicateKeywords);
}

int CResultList::FindCorrection(const TagList& tags) const {
    return FindAmongNewest(tags, kCorrectionKeywords);
}

int CResultList::FindAmongNewest(const TagList& tags, std::span<const std::string_view> keywords) const {
    const int oldest = std::max(0, Count() - kSearchDepth);
    for (int index = Count() - 1; index >= oldest; --index) {
        const TagList* item = Item(index);
        if (item != nullptr && SameValues(*item, tags, keywords)) {
            return index;
        }
    }
    return -1;
}
