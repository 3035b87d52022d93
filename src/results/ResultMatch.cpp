// When two results are the same, and when one corrects another's time.
#include "results/ResultMatch.h"

#include <charconv>

namespace {

// The result list rejects a record on NUMBER alone before comparing the rest, so NUMBER has to
// stay in both lists.
constexpr std::array<std::string_view, kDuplicateValueCount> kDuplicateKeywords = {
    "NUMBER", "CMD", "TIME", "CLT-GAL", "CLT-SEX", "CLT-CAT", "FIRSTNAME", "LASTNAME", "RACE", "TEAM", "PASS",
};
// Without TIME and the three CLT- keywords, records that differ only in those still match as a
// correction.
constexpr std::array<std::string_view, kCorrectionValueCount> kCorrectionKeywords = {
    "NUMBER", "CMD", "FIRSTNAME", "LASTNAME", "RACE", "TEAM", "PASS",
};

// In one pass over the record rather than one pass per keyword.
template <std::size_t N>
std::array<std::string_view, N> ValuesOf(const TagList& tags,
                                         const std::array<std::string_view, N>& keywords) {
    std::array<std::string_view, N> values{};
    std::array<bool, N> found{};
    std::size_t missing = N;
    for (auto tag = tags.begin(); tag != tags.end() && missing > 0; ++tag) {
        const std::string_view keyword = (*tag).keyword;
        for (std::size_t i = 0; i < N; ++i) {
            // A first pair with empty text counts as found, so a later filled pair of the same
            // keyword does not replace it.
            if (!found[i] && keyword == keywords[i]) {
                values[i] = (*tag).value;
                found[i] = true;
                --missing;
                break;
            }
        }
    }
    return values;
}

// Each value after its length, so that no value can pass for the end of another.
template <std::size_t N> std::string JoinValues(const std::array<std::string_view, N>& values) {
    std::string key;
    for (const std::string_view value : values) {
        char length[24];
        const char* end = std::to_chars(length, length + sizeof length, value.size()).ptr;
        key.append(length, static_cast<std::size_t>(end - length));
        // "12" and "3" join as 2:121:3, "1" and "23" as 1:12:23; without the lengths both would
        // read 123.
        key += ':';
        key.append(value);
    }
    return key;
}

} // namespace

std::array<std::string_view, kDuplicateValueCount> DuplicateValues(const TagList& tags) {
    return ValuesOf(tags, kDuplicateKeywords);
}

std::array<std::string_view, kCorrectionValueCount> CorrectionValues(const TagList& tags) {
    return ValuesOf(tags, kCorrectionKeywords);
}

std::string MatchKey(const TagList& tags, ResultMatch match) {
    return match == ResultMatch::Duplicate ? JoinValues(DuplicateValues(tags))
                                           : JoinValues(CorrectionValues(tags));
}
