// A listed result as one row of the record's results table.
#include "record/ResultRow.h"

#include <charconv>
#include <string_view>

#include "base/Windows1252.h"
#include "intake/TagListJson.h"
#include "record/SearchText.h"
#include "results/ResultMatch.h"

namespace {

// Never fails: from_chars leaves the 0 in place for empty text, a leading space or letter, or a
// number too large, and stops at the first character that is no digit, so "12A" gives 12.
std::int64_t ReadInteger(std::string_view text) {
    std::int64_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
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
    // Folded straight from the tags' Windows-1252 bytes; converting to UTF-8 first would break the
    // table lookup.
    row.names = FoldForSearch(names);
    row.tags = TagListJson(tags);
    return row;
}
