#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string_view>

#include "base/Observers.h"
#include "intake/TagList.h"

enum class ListChangeKind {
    // A new item at the end.
    Appended,
    // Another record in place of an item's (a time correction, a podium line).
    Replaced,
    // The oldest items removed.
    DroppedOldest,
    // Every item removed.
    Cleared,
};

// One change of the result list, told as it happens.
struct CListChange {
    ListChangeKind kind = ListChangeKind::Appended;
    // Appended, Replaced: the item and its record (nullptr for a blank row).
    std::uint64_t id = 0;
    const TagList* record = nullptr;
    // DroppedOldest: how many items went.
    int count = 0;
};

// The items of the result list in arrival order (index 0 the oldest), each owning its result
// record or holding none (a blank row), and the first visible item. Each item has an identifier,
// counted from 1 in the order items came and kept when its record is replaced, so that whoever
// follows the list can tell items apart while indexes shift. A deque keeps dropping the oldest
// items as cheap as appending new ones.
class CResultList {
public:
    int Count() const { return static_cast<int>(m_items.size()); }
    bool Empty() const { return m_items.empty(); }
    // The record of an item, nullptr for a blank item or an index out of range.
    const TagList* Item(int index) const;
    // The identifier of an item; 0 for an index out of range.
    std::uint64_t ItemId(int index) const;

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

    // Counts the changes of the items: while it stays the same, so do the items and their
    // records.
    std::uint64_t Version() const { return m_version; }

    // Told of every change of the items (not of the first visible one), after it is made.
    [[nodiscard]] CSubscription ObserveChanges(std::function<void(const CListChange&)> observer);

private:
    struct Entry {
        Entry(std::unique_ptr<TagList> record, std::uint64_t identifier);
        std::unique_ptr<TagList> tags;
        std::uint64_t id;
        // The record's "NUMBER", read once: every search compares it first. A view into the
        // record, which is never changed while listed.
        std::string_view number;
    };

    // valuesOf reads the values that decide the match (ResultMatch.h).
    template <typename ValuesOf> int FindAmongNewest(const TagList& tags, ValuesOf valuesOf) const;
    void Tell(const CListChange& change) const;

    std::deque<Entry> m_items;
    int m_topIndex = 0;
    std::uint64_t m_lastId = 0;
    std::uint64_t m_version = 0;
    CObservers<const CListChange&> m_observers;
};
