#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "intake/TagList.h"
#include "record/RecordEntry.h"

// A record entry as it waits to be written: its kind, moment and status, and its texts packed in
// one string (the line as it came, or the result's pairs, each keyword and value after its
// length), so that waiting costs about the entry's own bytes in one allocation.
struct PackedEntry {
    RecordEntry::Kind kind = RecordEntry::Kind::Line;
    int status = 0;
    std::int64_t arrivalMs = 0;
    std::string bytes;

    // What the entry takes in memory, as the record's backlog counts it.
    std::size_t Footprint() const;
};

PackedEntry PackLine(std::int64_t arrivalMs, std::string_view line);
PackedEntry PackConnected(std::int64_t arrivalMs);
PackedEntry PackResult(std::int64_t arrivalMs, const TagList& tags, int status);

// The entry as it was handed over, into `entry`, whose buffers are used again.
void Unpack(const PackedEntry& packed, RecordEntry& entry);
