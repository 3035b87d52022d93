#pragma once

#include <deque>
#include <memory>
#include <string_view>

#include "intake/TagList.h"

// The items of the result list in arrival order (index 0 the oldest), each owning its result
// record or holding none (a blank row), and the first visible item. A deque keeps dropping the
// oldest items as cheap as appending new ones.
class CResultList {
public:
    int Count() const { return static_cast<int>(m_items.size()); }
    bool Empty() const { return m_items.empty(); }
    // The record of an item, nullptr for a blank item or an index out of range.
    const TagList* Item(int index) const;

    int TopIndex() const { return m_topIndex; }
    // Clamped to the items present (0 when there are none).
    void SetTopIndex(int index);
    // The first item of the newest `rows` items; 0 while fewer items than rows are listed.
    int NewestTop(int rows) const;

    void Append(std::unique_ptr<TagList> tags);
    // Replaces the record of an existing item; an index out of range changes nothing.
    void Replace(int index, std::unique_ptr<TagList> tags);
    // Removes the oldest items; the item on top stays on top while it is kept.
    void DropOldest(int count);
    void Clear();

    // Among the 10 newest items, from the newest, the index of the first that holds the same
    // result (or the line this time correction replaces); -1 when none does.
    int FindDuplicate(const TagList& tags) const;
    int FindCorrection(const TagList& tags) const;

private:
    struct Entry {
        explicit Entry(std::unique_ptr<TagList> record);
        std::unique_ptr<TagList> tags;
        // The record's "NUMBER", read once: every search compares it first. A view into the
        // record, which is never changed while listed.
        std::string_view number;
    };

    // valuesOf reads the values that decide the match (ResultMatch.h).
    template <typename ValuesOf> int FindAmongNewest(const TagList& tags, ValuesOf valuesOf) const;

    std::deque<Entry> m_items;
    int m_topIndex = 0;
};
