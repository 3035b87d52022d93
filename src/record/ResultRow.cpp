/*
 * Builds a results-table row from the tags of one line. The tag texts are handled as Windows-1252:
 * race and JSON are converted to UTF-8, while the names are folded.
 */
#include "record/ResultRow.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <vector>

#include "base/Json.h"
#include "base/Windows1252.h"
#include "record/SearchText.h"
#include "results/ResultMatch.h"

namespace {

// Reads leading digits and ignores what follows: "12a" gives 12. Empty, non-numeric or
// out-of-range text gives 0, since from_chars then leaves the value alone.
std::int64_t ReadInteger(std::string_view text) {
    std::int64_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Built in Windows-1252 and converted once: escaping touches ASCII bytes only.
std::string TagsJson(const TagList& tags) {
    std::string json = "{";
    std::vector<std::string_view> written;
    written.reserve(tags.Size());
    for (const TagList::Tag tag : tags) {
        // A repeated keyword keeps its first value, which is the one the display reads.
        if (std::find(written.begin(), written.end(), tag.keyword) != written.end()) {
            continue;
        }
        written.push_back(tag.keyword);
        // More than the opening brace means a pair is already written, so skipped repeats leave no
        // stray comma.
        if (json.size() > 1) {
            json += ',';
        }
        AppendJsonString(json, tag.keyword);
        json += ':';
        AppendJsonString(json, tag.value);
    }
    json += '}';
    return Cp1252ToUtf8(json);
}

} // namespace

ResultRow MakeResultRow(const TagList& tags) {
    ResultRow row;
    row.identity = MatchKey(tags, ResultMatch::Correction);
    row.race = Cp1252ToUtf8(FindTagView(tags, "RACE"));
    row.number = ReadInteger(FindTagView(tags, "NUMBER"));
    row.pass = ReadInteger(FindTagView(tags, "PASS"));
    std::string names(FindTagView(tags, "LASTNAME"));
    names += ' ';
    names += FindTagView(tags, "FIRSTNAME");
    // Folded before any conversion, because FoldForSearch works on single Windows-1252 bytes.
    row.names = FoldForSearch(names);
    row.tags = TagsJson(tags);
    return row;
}
