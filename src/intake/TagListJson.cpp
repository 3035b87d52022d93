#include "intake/TagListJson.h"

#include <cstdint>

#include "base/Json.h"

namespace {

// A bit for a keyword's length and ends: a keyword whose bit no earlier keyword set is surely
// new, so the search for repeats runs only on the rare collisions.
std::uint64_t KeywordBit(std::string_view keyword) {
    const std::size_t mix = keyword.empty() ? 0 : keyword.size() * 7 + keyword.front() * 3 + keyword.back();
    return std::uint64_t{1} << (mix % 64);
}

bool SeenBefore(const TagList& tags, std::size_t pair, std::string_view keyword) {
    for (std::size_t earlier = 0; earlier < pair; ++earlier) {
        if (tags[earlier].keyword == keyword) {
            return true;
        }
    }
    return false;
}

} // namespace

void AppendTagListJson(std::string& out, const TagList& tags) {
    out += '{';
    std::uint64_t seen = 0;
    bool first = true;
    for (std::size_t pair = 0; pair < tags.Size(); ++pair) {
        const TagList::Tag tag = tags[pair];
        const std::uint64_t bit = KeywordBit(tag.keyword);
        if ((seen & bit) != 0 && SeenBefore(tags, pair, tag.keyword)) {
            continue;
        }
        seen |= bit;
        if (!first) {
            out += ',';
        }
        first = false;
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
