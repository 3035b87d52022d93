#pragma once

#include "base/Language.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// A decoded result: keyword and value pairs in the order they were appended. Keywords are bare
// capitals ("TIME", not "$$TIME"), compared case-sensitively; every value is text.
class TagList {
public:
    struct Tag {
        std::string keyword;
        std::string value;
        bool operator==(const Tag&) const = default;
    };

    void Reserve(size_t pairs) { m_tags.reserve(pairs); }
    // Returns the stored value, so that a caller can finish it in place.
    std::string& Append(std::string_view keyword, std::string_view value);
    void Clear() { m_tags.clear(); }

    // The value after the first keyword equal to the given one, or null.
    const std::string* Find(std::string_view keyword) const;

    bool Empty() const { return m_tags.empty(); }
    size_t Size() const { return m_tags.size(); } // pairs
    const Tag& operator[](size_t pair) const { return m_tags[pair]; }
    auto begin() const { return m_tags.begin(); }
    auto end() const { return m_tags.end(); }

    bool operator==(const TagList&) const = default;

private:
    std::vector<Tag> m_tags;
};

// The value after the first keyword equal to the given one; defaultValue when none matches or
// when there is no list.
std::string FindTag(const TagList* tags, std::string_view keyword, std::string_view defaultValue);

// The same lookup without a copy: a view of the value (valid while the list is unchanged), empty
// when the keyword is absent.
std::string_view FindTagView(const TagList& tags, std::string_view keyword);

// The keywords a user may write in a template, with their descriptions for the keyword help.
struct KeywordCatalogueRow {
    std::string_view keyword;
    TextPair description; // French in Windows-1252
};

inline constexpr size_t kKeywordCatalogueCount = 25;
extern const std::array<KeywordCatalogueRow, kKeywordCatalogueCount> kKeywordCatalogue;

// Rows are counted from 0; a row past the end gives empty text.
std::string_view CatalogueKeyword(size_t row);
std::string_view CatalogueDescription(size_t row); // in the current language
