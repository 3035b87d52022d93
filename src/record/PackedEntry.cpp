// Packs the record's entries into one string each while they wait, and unpacks them for writing.
#include "record/PackedEntry.h"

namespace {

// What the heap adds to each allocation, about.
constexpr std::size_t kAllocationOverhead = 16;

// A length in 7-bit groups, lowest first, the high bit telling that another follows: one byte for
// the short texts a result is made of.
void AppendLength(std::string& bytes, std::size_t length) {
    while (length >= 0x80) {
        bytes += static_cast<char>((length & 0x7F) | 0x80);
        length >>= 7;
    }
    bytes += static_cast<char>(length);
}

std::size_t ReadLength(std::string_view bytes, std::size_t& at) {
    std::size_t length = 0;
    for (int shift = 0; at < bytes.size(); shift += 7) {
        const auto byte = static_cast<unsigned char>(bytes[at++]);
        length |= static_cast<std::size_t>(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0) {
            break;
        }
    }
    return length;
}

std::string_view ReadText(std::string_view bytes, std::size_t& at) {
    const std::size_t length = ReadLength(bytes, at);
    const std::string_view text = bytes.substr(at, length);
    at += text.size();
    return text;
}

} // namespace

std::size_t PackedEntry::Footprint() const {
    return sizeof(PackedEntry) + (bytes.capacity() > 15 ? bytes.capacity() + kAllocationOverhead : 0);
}

PackedEntry PackLine(std::int64_t arrivalMs, std::string_view line) {
    return {RecordEntry::Kind::Line, 0, arrivalMs, std::string(line)};
}

PackedEntry PackConnected(std::int64_t arrivalMs) {
    return {RecordEntry::Kind::Connected, 0, arrivalMs, {}};
}

PackedEntry PackResult(std::int64_t arrivalMs, const TagList& tags, int status) {
    std::size_t size = 0;
    for (const TagList::Tag tag : tags) {
        size += tag.keyword.size() + tag.value.size() + 2;
    }
    PackedEntry packed{RecordEntry::Kind::Result, status, arrivalMs, {}};
    packed.bytes.reserve(size);
    for (const TagList::Tag tag : tags) {
        AppendLength(packed.bytes, tag.keyword.size());
        packed.bytes += tag.keyword;
        AppendLength(packed.bytes, tag.value.size());
        packed.bytes += tag.value;
    }
    return packed;
}

void Unpack(const PackedEntry& packed, RecordEntry& entry) {
    entry.kind = packed.kind;
    entry.arrivalMs = packed.arrivalMs;
    entry.status = packed.status;
    entry.line.clear();
    entry.tags.Clear();
    if (packed.kind == RecordEntry::Kind::Line) {
        entry.line = packed.bytes;
    } else if (packed.kind == RecordEntry::Kind::Result) {
        for (std::size_t at = 0; at < packed.bytes.size();) {
            const std::string_view keyword = ReadText(packed.bytes, at);
            entry.tags.Append(keyword, ReadText(packed.bytes, at));
        }
    }
}
