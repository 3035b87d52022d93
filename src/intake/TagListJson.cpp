// A decoded result as a JSON object, one value per keyword.
#include "intake/TagListJson.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "base/Json.h"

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

void AppendTagListJson(std::string& out, const TagList& tags) {
    out += '{';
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
        if (!written.empty()) {
            out += ',';
        }
        written.push_back(tag.keyword);
        AppendCp1252JsonString(out, tag.keyword);
        out += ':';
        AppendCp1252JsonString(out, tag.value);
    }
    out += '}';
}

std::string TagListJson(const TagList& tags) {
    std::string json;
    AppendTagListJson(json, tags);
    return json;
}
