// Decodes one received line into the keyword and value pairs the display reads.
#include "intake/ResultParser.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "base/Numbers.h"
#include "base/Tokens.h"
#include "config/Log.h"
#include "intake/LineKinds.h"
#include "intake/RaceFilters.h"
#include "intake/ResultLine.h"

namespace {

constexpr size_t kIdentityPairs = 10; // identity pairs besides the user fields and extras
constexpr size_t kResultPairs = 16;   // PASS-1 to DT-PREVIOUS
constexpr size_t kEmptyUserFields = 15;
constexpr char kUserFieldBackslash = '\xA4';

struct Extra {
    std::string_view name;
    std::string_view value;
};

// One line's fields as read; the texts are views into the line.
struct DecodedLine {
    ResultFields fields;
    std::vector<std::string_view> tokens; // the payload fields of "RES:1" and "POD:" lines
    std::vector<std::string_view> userFields;
    std::string_view organisation;
    std::vector<Extra> extras;

    void Clear() {
        fields = ResultFields{};
        tokens.clear();
        userFields.clear();
        organisation = {};
        extras.clear();
    }
};

// After the time gaps: user fields after a "#U<n>" header, the organisation, then the extras.
void ReadOptionalFields(DecodedLine& line) {
    size_t next = kRequiredPayloadFields + 2;
    const auto& tokens = line.tokens;
    if (next < tokens.size()) {
        std::string_view header = tokens[next++];
        int count = 0;
        if (header.starts_with("#U")) {
            header.remove_prefix(2);
            ReadLeadingInt(header, count); // stays 0 when unreadable
        }
        for (int i = 0; i < count && next < tokens.size(); ++i) {
            line.userFields.push_back(tokens[next++]);
        }
    }
    if (next < tokens.size()) {
        line.organisation = tokens[next++].substr(0, kTextFieldWidth);
    }
    for (; next < tokens.size(); ++next) {
        const std::string_view field = tokens[next];
        const size_t colon = field.find(':');
        if (colon == std::string_view::npos) {
            continue;
        }
        const std::string_view after = field.substr(colon + 1);
        const bool bracketed = after.size() >= 2 && after.front() == '[' && after.back() == ']';
        line.extras.push_back({field.substr(0, colon), bracketed ? after.substr(1, after.size() - 2) : "?"});
    }
}

// Reads the line by its kind; false when it is no result.
bool DecodeLine(std::string_view line, DecodedLine& decoded, std::string& kind) {
    switch (ClassifyLine(line)) {
    case LineKind::Detection:
        if (!ReadDetectionLine(line, decoded.fields)) {
            return false;
        }
        kind = "RES";
        return true;
    case LineKind::Result:
    case LineKind::PodiumEntry: {
        SplitPayload(line.substr(std::min(line.size(), kPayloadOffset)), decoded.tokens);
        if (!ReadPayloadFields(decoded.tokens, decoded.fields)) {
            // A malformed feed must not stop the screen: the line is dropped and logged, no box.
            WriteLogText(0, "Result line dropped, " + std::to_string(decoded.tokens.size()) + " of " +
                                std::to_string(kRequiredPayloadFields) + " fields: " + std::string(line));
            return false;
        }
        ReadOptionalFields(decoded);
        kind = line.starts_with("RES:1") ? std::string("RES")
                                         : std::string(Trim(line.substr(0, kPayloadOffset)));
        return true;
    }
    default:
        return false;
    }
}

void AppendInt(TagList& tags, std::string_view keyword, long long value) {
    char text[24];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    tags.Append(keyword, std::string_view(text, static_cast<size_t>(end - text)));
}

// "#U%02d" without the general formatter: nearly every line has fewer than a hundred fields.
std::string_view UserFieldKeyword(size_t number, char (&key)[24]) {
    if (number < 100) {
        key[2] = static_cast<char>('0' + number / 10);
        key[3] = static_cast<char>('0' + number % 10);
        return {key, 4};
    }
    const char* end = std::to_chars(key + 2, key + sizeof key, number).ptr;
    return {key, static_cast<size_t>(end - key)};
}

void AppendUserFields(TagList& tags, const std::vector<std::string_view>& userFields) {
    // A line without user fields still offers the usual fifteen keys, empty.
    const size_t count = userFields.empty() ? kEmptyUserFields : userFields.size();
    char key[24] = "#U";
    for (size_t i = 0; i < count; ++i) {
        const std::string_view keyword = UserFieldKeyword(i + 1, key);
        const std::string_view value = i < userFields.size() ? userFields[i] : std::string_view{};
        if (value.find(kUserFieldBackslash) == std::string_view::npos) {
            tags.Append(keyword, value);
        } else {
            std::string withBackslashes(value);
            std::replace(withBackslashes.begin(), withBackslashes.end(), kUserFieldBackslash, '\\');
            tags.Append(keyword, withBackslashes);
        }
    }
}

char UpperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The initials as a view of the name itself (a name starting with "#" is kept) or of out, which
// has room for firstName.size() + 1 characters: each initial with its point stands for at least
// two characters of the name, except the first one.
std::string_view Initials(std::string_view firstName, char* out) {
    if (firstName.starts_with('#')) {
        return firstName;
    }
    const auto isGap = [](char c) { return c == ' ' || c == '.' || c == '-'; };
    char* p = out;
    if (!firstName.empty()) {
        *p++ = isGap(firstName[0]) ? ' ' : UpperAscii(firstName[0]);
    }
    *p++ = '.';
    for (size_t i = 1; i < firstName.size(); ++i) {
        if (!isGap(firstName[i]) && isGap(firstName[i - 1])) {
            *p++ = UpperAscii(firstName[i]);
            *p++ = '.';
        }
    }
    return {out, static_cast<size_t>(p - out)};
}

void AppendInitials(TagList& tags, std::string_view firstName) {
    // Read names are already cut to this width, so their initials fit on the stack.
    char initials[kTextFieldWidth + 1];
    tags.Append("IFIRSTNAME", Initials(firstName.substr(0, kTextFieldWidth), initials));
}

// A rank with its suffix, on the stack: three are formatted for every line.
struct RankText {
    char text[24];
    size_t size = 0;
    std::string_view View() const { return {text, size}; }
};

std::string_view RankSuffix(int rank, std::string_view sex) {
    if (IsFrench()) {
        if (rank == 1 && sex.starts_with('F')) {
            return "\xE8re";
        }
        return rank == 1 && sex.starts_with('M') ? "er" : "\xE8me";
    }
    // 11, 12 and 13 (also 111 to 113, ...) take "th" whatever their last digit.
    const int lastTwo = std::abs(rank % 100);
    const int last = lastTwo % 10;
    if (lastTwo >= 11 && lastTwo <= 13) {
        return "th";
    }
    return last == 1 ? "st" : last == 2 ? "nd" : last == 3 ? "rd" : "th";
}

RankText MakeRankText(int rank, std::string_view sex) {
    RankText rankText;
    char* p = rankText.text;
    if (rank == 0) {
        *p++ = '?'; // unknown
    } else {
        p = std::to_chars(p, std::end(rankText.text), rank).ptr;
    }
    const std::string_view suffix = RankSuffix(rank, sex);
    p = std::copy(suffix.begin(), suffix.end(), p);
    rankText.size = static_cast<size_t>(p - rankText.text);
    return rankText;
}

// The identity keywords, NUMBER to the extras: who the competitor is.
void AppendIdentity(TagList& tags, const DecodedLine& line, std::string_view kind) {
    const ResultFields& f = line.fields;
    AppendInt(tags, "NUMBER", f.bib);
    tags.Append("LASTNAME", f.lastName);
    tags.Append("FIRSTNAME", f.firstName);
    AppendInitials(tags, f.firstName);
    tags.Append("NATION", f.nation);
    tags.Append("TEAM", f.team);
    tags.Append("RACE", f.race);
    tags.Append("CMD", kind);
    AppendUserFields(tags, line.userFields);
    tags.Append("ORG", line.organisation);
    tags.Append("DETECTOR", f.detector);
    for (const Extra& extra : line.extras) {
        tags.Append(extra.name, extra.value);
    }
}

void AppendRanks(TagList& tags, const ResultFields& f) {
    const bool ranked = f.rankOverall != 0;
    const int ranks[] = {f.rankOverall, f.rankSex, f.rankCategory};
    const std::string_view formatted[] = {"CLT-GAL", "CLT-SEX", "CLT-CAT"};
    const std::string_view digits[] = {"SCLT-GAL", "SCLT-SEX", "SCLT-CAT"};
    for (size_t i = 0; i < 3; ++i) {
        tags.Append(formatted[i], ranked ? MakeRankText(ranks[i], f.sex).View() : std::string_view{});
    }
    for (size_t i = 0; i < 3; ++i) {
        if (ranked) {
            AppendInt(tags, digits[i], ranks[i]);
        } else {
            tags.Append(digits[i], "");
        }
    }
}

// "%.1f", quickly for the usual distances. Away from a tie, the rounded product by ten rounds
// to the same whole number of tenths as the exact value; ties and huge values take the exact way.
size_t FormatTenths(double value, char* text, size_t size) {
    const double tenths = std::fabs(value) * 10.0;
    const double whole = std::floor(tenths);
    if (tenths < 1e15 && std::fabs(tenths - whole - 0.5) > 1e-6) {
        const long long rounded = static_cast<long long>(tenths - whole > 0.5 ? whole + 1 : whole);
        char* p = text;
        if (std::signbit(value)) {
            *p++ = '-';
        }
        p = std::to_chars(p, text + size, rounded / 10).ptr;
        *p++ = '.';
        *p++ = static_cast<char>('0' + rounded % 10);
        return static_cast<size_t>(p - text);
    }
    return static_cast<size_t>(std::to_chars(text, text + size, value, std::chars_format::fixed, 1).ptr -
                               text);
}

// PASS-1 to DT-PREVIOUS: the values of this detection, left out for identity-only lines.
void AppendResult(TagList& tags, const ResultFields& f) {
    // In 64 bits, so that a pass clamped to the int range still gives pass - 1 and pass + 1.
    AppendInt(tags, "PASS-1", static_cast<long long>(f.pass) - 1);
    AppendInt(tags, "PASS+1", static_cast<long long>(f.pass) + 1);
    AppendInt(tags, "PASS", f.pass);
    char distance[400]; // "%.1f" of the largest double
    tags.Append("DIST", std::string_view(distance, FormatTenths(f.distance, distance, sizeof distance)));
    AppendRanks(tags, f);
    tags.Append("SEX", f.sex);
    tags.Append("SCAT", f.categoryShort);
    tags.Append("CAT", f.categoryLong);
    tags.Append("TIME", f.time == "00:00:00" ? std::string_view("        ") : f.time);
    tags.Append("DT-FIRST", f.timeToFirst.empty() ? std::string_view("     ") : f.timeToFirst);
    tags.Append("DT-PREVIOUS", f.timeToPrevious.empty() ? std::string_view("     ") : f.timeToPrevious);
}

size_t PairCount(const DecodedLine& line) {
    const size_t userFields = line.userFields.empty() ? kEmptyUserFields : line.userFields.size();
    const size_t result = line.fields.status == STATUS_IDENTITY_ONLY ? 0 : kResultPairs;
    return kIdentityPairs + userFields + line.extras.size() + result;
}

} // namespace

int ParseResultLine(const CRaceFilters* raceFilters, std::string_view line, TagList* tags,
                    std::string& kind) {
    kind.clear();
    // The parser runs for every received line; its scratch lists keep their capacity.
    thread_local DecodedLine decoded;
    decoded.Clear();
    if (!DecodeLine(line, decoded, kind)) {
        return PARSE_NOT_A_RESULT;
    }
    const ResultFields& f = decoded.fields;
    if (raceFilters != nullptr && kind == "RES" && !raceFilters->Accepts(f.race, f.detector, f.pass)) {
        return PARSE_FILTERED_OUT;
    }
    if (tags != nullptr) {
        const size_t pairs = PairCount(decoded);
        // Keywords, the line's texts and the derived values (ranks, initials, blanks).
        tags->Reserve(pairs, line.size() + pairs * 16);
        AppendIdentity(*tags, decoded, kind);
    }
    if (f.status == STATUS_IDENTITY_ONLY) {
        return STATUS_IDENTITY_ONLY;
    }
    if (tags != nullptr) {
        AppendResult(*tags, f);
    }
    return f.status;
}

std::string FormatRank(int rank, std::string_view sex) {
    return std::string(MakeRankText(rank, sex).View());
}

std::string MakeInitials(std::string_view firstName) {
    std::string room(firstName.size() + 1, '\0');
    return std::string(Initials(firstName, room.data()));
}
