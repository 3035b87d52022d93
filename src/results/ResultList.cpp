#include "results/ResultList.h"

#include <algorithm>
#include <array>
#include <optional>

int CResultList::NewestTop(int rows) const {
    return std::max(0, Count() - rows);
}

namespace {

// How far back duplicates and corrections are looked for; the cost of a search stays constant.
constexpr int kSearchDepth = 10;

constexpr std::array<std::string_view, 11> kDuplicateKeywords = {
    "NUMBER", "CMD", "TIME", "CLT-GAL", "CLT-SEX", "CLT-CAT", "FIRSTNAME", "LASTNAME", "RACE", "TEAM", "PASS",
};
constexpr std::array<std::string_view, 7> kCorrectionKeywords = {
    "NUMBER", "CMD", "FIRSTNAME", "LASTNAME", "RACE", "TEAM", "PASS",
};
// Compared first, alone: it differs between most results.
constexpr std::string_view kFirstKeyword = "NUMBER";

// The value of each keyword, from its first pair (empty when absent), in one pass over the record
// rather than one pass per keyword.
template <size_t N>
std::array<std::string_view, N> ValuesOf(const TagList& tags,
                                         const std::array<std::string_view, N>& keywords) {
    std::array<std::string_view, N> values{};
    std::array<bool, N> found{};
    size_t missing = N;
    for (auto tag = tags.begin(); tag != tags.end() && missing > 0; ++tag) {
        const std::string_view keyword = (*tag).keyword;
        for (size_t i = 0; i < N; ++i) {
            if (!found[i] && keyword == keywords[i]) {
                values[i] = (*tag).value;
                found[i] = true;
                --missing;
                break;
            }
        }
    }
    return values;
}

} // namespace

CResultList::Entry::Entry(std::unique_ptr<TagList> record)
    : tags(std::move(record)), number(tags ? FindTagView(*tags, kFirstKeyword) : std::string_view()) {}

const TagList* CResultList::Item(int index) const {
    if (index < 0 || index >= Count()) {
        return nullptr;
    }
    return m_items[static_cast<size_t>(index)].tags.get();
}

void CResultList::SetTopIndex(int index) {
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

template <size_t N>
int CResultList::FindAmongNewest(const TagList& tags, const std::array<std::string_view, N>& keywords) const {
    const std::string_view number = FindTagView(tags, kFirstKeyword);
    std::optional<std::array<std::string_view, N>> wanted;
    const int searched = std::min(Count(), kSearchDepth);
    for (int back = 0; back < searched; ++back) {
        const Entry& entry = m_items[m_items.size() - 1 - static_cast<size_t>(back)];
        if (!entry.tags || entry.number != number) {
            continue;
        }
        if (!wanted) {
            wanted = ValuesOf(tags, keywords);
        }
        if (ValuesOf(*entry.tags, keywords) == *wanted) {
            return Count() - 1 - back;
        }
    }
    return -1;
}
