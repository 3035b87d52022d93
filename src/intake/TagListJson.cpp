// A decoded result as a JSON object, one value per keyword.
#include "intake/TagListJson.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "base/JsonWriter.h"

namespace {

// A bit of 256 for each keyword, by its hash: a keyword whose bit no earlier keyword set is surely
// new, so the search for repeats runs only on the rare collisions.
struct KeywordBits {
    bool MaySeen(std::string_view keyword) {
        std::uint32_t hash = 2166136261u; // FNV-1a: short keywords, few operations
        for (const char c : keyword) {
            hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
        }
        std::uint64_t& word = words[(hash >> 6) % words.size()];
        const std::uint64_t bit = std::uint64_t{1} << (hash % 64);
        const bool set = (word & bit) != 0;
        word |= bit;
        return set;
    }

    std::array<std::uint64_t, 4> words{};
};

} // namespace

void WriteTagList(CJsonWriter& json, const TagList& tags) {
    json.StartObject();
    KeywordBits bits;
    // The keywords written so far, searched on a collision of their bits; kept from record to
    // record so that it allocates once.
    thread_local std::vector<std::string_view> written;
    written.clear();
    for (const TagList::Tag tag : tags) {
        if (bits.MaySeen(tag.keyword) &&
            std::find(written.begin(), written.end(), tag.keyword) != written.end()) {
            continue;
        }
        written.push_back(tag.keyword);
        json.Cp1252Key(tag.keyword).Cp1252String(tag.value);
    }
    json.EndObject();
}

std::string TagListJson(const TagList& tags) {
    CJsonWriter json(1024);
    WriteTagList(json, tags);
    return json.Take();
}
