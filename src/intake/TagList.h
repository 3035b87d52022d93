#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Language.h"

// A decoded result: keyword and value pairs in the order they were appended. Keywords are bare
// capitals ("TIME", not "$$TIME"), compared case-sensitively; every value is text.
//
// All texts live in one buffer, so a record costs two allocations however many pairs it holds
// (the parser builds one for every received line). Tags are views into that buffer, valid while
// the list is not changed.
class TagList {
public:
    struct Tag {
        std::string_view keyword;
        std::string_view value;
        bool operator==(const Tag&) const = default;
    };

    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Tag;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = Tag;

        Iterator() = default;
        Iterator(const TagList* list, size_t pair) : m_list(list), m_pair(pair) {}
        Tag operator*() const { return (*m_list)[m_pair]; }
        Iterator& operator++() {
            ++m_pair;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++m_pair;
            return before;
        }
        bool operator==(const Iterator& other) const { return m_pair == other.m_pair; }

    private:
        const TagList* m_list = nullptr;
        size_t m_pair = 0;
    };

    TagList() = default;
    TagList(const TagList& other);
    TagList& operator=(const TagList& other);
    TagList(TagList&& other) noexcept;
    TagList& operator=(TagList&& other) noexcept;

    // Room for this many more pairs and bytes of text, so that filling the list allocates once.
    void Reserve(size_t pairs, size_t textBytes = 0);
    // Forced inline because the parser appends some fifty pairs a line and most keywords are
    // literals: their copies then compile to plain moves instead of library calls.
    [[gnu::always_inline]] void Append(std::string_view keyword, std::string_view value) {
        const size_t start = m_textSize;
        const size_t end = start + keyword.size() + value.size();
        if (end > m_textCapacity) {
            GrowText(end);
        }
        CopyText(start, keyword);
        CopyText(start + keyword.size(), value);
        m_textSize = end;
        m_entries.push_back({start, start + keyword.size(), end});
    }
    void Clear();

    // The value after the first keyword equal to the given one, if any.
    std::optional<std::string_view> Find(std::string_view keyword) const;

    bool Empty() const { return m_entries.empty(); }
    size_t Size() const { return m_entries.size(); } // pairs
    Tag operator[](size_t pair) const;
    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, m_entries.size()}; }

    bool operator==(const TagList& other) const;

private:
    // Offsets into m_text: the keyword is [keyword, value), the value [value, end).
    struct Entry {
        size_t keyword;
        size_t value;
        size_t end;
    };

    std::string_view Text() const { return {m_text.get(), m_textSize}; }
    void GrowText(size_t needed);
    void CopyText(size_t at, std::string_view text) {
        if (!text.empty()) { // an empty view may have no data to copy from
            std::memcpy(m_text.get() + at, text.data(), text.size());
        }
    }

    // A plain buffer rather than a std::string: appending is then two inline copies.
    std::unique_ptr<char[]> m_text;
    size_t m_textSize = 0;
    size_t m_textCapacity = 0;
    std::vector<Entry> m_entries;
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
