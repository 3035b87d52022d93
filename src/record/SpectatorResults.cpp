// The spectators' answers: a page's question checked, asked of the day file and kept for reuse.
#include "record/SpectatorResults.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <random>

#include "base/JsonWriter.h"
#include "base/Language.h"
#include "base/Numbers.h"
#include "base/Tokens.h"
#include "base/Windows1252.h"
#include "config/Log.h"
#include "platform/Files.h"

namespace {

// Answers kept per generation; past this many different questions, or this many bytes, they
// start again.
constexpr std::size_t kMaxKeptAnswers = 256;
constexpr std::size_t kMaxKeptBytes = 4 * 1024 * 1024;
// How much of an unknown race's name the answer repeats.
constexpr std::size_t kMaxEchoedRace = 60;

constexpr TextPair kSearchTooLong{"Une recherche tient en 60 caract\xE8res au plus.",
                                  "A search is at most 60 characters long."};
constexpr TextPair kBadBefore{"\xAB before \xBB est le num\xE9ro d'un r\xE9sultat, en chiffres.",
                              "\"before\" is the id of a result, in digits."};
constexpr TextPair kBadLimit{"\xAB limit \xBB est un nombre de 1 \xE0 500.",
                             "\"limit\" is a number from 1 to 500."};
constexpr TextPair kUnknownRace{"Aucun r\xE9sultat de la course \xAB %s \xBB aujourd'hui.",
                                "No results of the race \"%s\" today."};
constexpr TextPair kUnavailable{"Les r\xE9sultats ne peuvent pas \xEAtre lus pour l'instant ; la page r\xE9"
                                "essaie d'elle-m\xEAme.",
                                "The results cannot be read at the moment; the page tries again by itself."};

// Sixteen hexadecimal digits, with the ending zero filling the 17 characters. They set this
// object's tags apart from another's, whose generation numbers may be the same.
std::string NewInstance() {
    std::random_device random;
    const std::uint64_t value = (static_cast<std::uint64_t>(random()) << 32) | random();
    char text[17];
    std::snprintf(text, sizeof text, "%016" PRIx64, value);
    return text;
}

// A whole number in decimal digits only, within the bounds.
std::optional<std::int64_t> ReadNumber(std::string_view text, std::int64_t low, std::int64_t high) {
    // Text that is no number and a number out of bounds both give an empty optional, so the caller
    // has one refusal for both.
    const std::optional<std::int64_t> value = ReadDigitsOnly(text, 18);
    return value && *value >= low && *value <= high ? value : std::nullopt;
}

// messageCp1252 is in Windows-1252, as every core text.
SpectatorAnswer Refusal(int status, std::string_view code, std::string_view messageCp1252,
                        const std::vector<std::string>* races = nullptr) {
    CJsonWriter json;
    json.StartObject();
    json.Key("version").Int(1);
    json.Key("error").String(code);
    json.Key("message").Cp1252String(messageCp1252);
    // A null list leaves the key out; an empty one still writes it.
    if (races != nullptr) {
        json.Key("races");
        WriteTexts(json, *races);
    }
    json.EndObject();
    // Refusals carry no tag, so none can later be confirmed with a 304.
    return {status, json.Take(), {}};
}

std::string UnknownRaceMessage(std::string_view race) {
    std::string text(Tr(kUnknownRace));
    // The race is in Windows-1252, one byte a letter, so the cut cannot split a character.
    std::string shown(race.substr(0, kMaxEchoedRace));
    if (race.size() > kMaxEchoedRace) {
        shown += "...";
    }
    // Replaced as text, not through printf, so a percent sign in the race's name is harmless. Each
    // language's message must contain %s, or replace throws.
    text.replace(text.find("%s"), 2, shown);
    return text;
}

// The query asked, or the answer that refuses it.
std::optional<SpectatorAnswer> Check(const SpectatorRequest& request, LiveQuery& query) {
    if (request.race) {
        query.race = Utf8ToCp1252(*request.race);
    }
    if (request.search) {
        const std::string search = Utf8ToCp1252(*request.search);
        const std::string_view trimmed = Trim(search);
        // Counted after conversion and trimming, so an accented letter counts as one and outer
        // spaces not at all.
        if (trimmed.size() > CSpectatorResults::kMaxSearchLength) {
            return Refusal(400, "search-too-long", Tr(kSearchTooLong));
        }
        query.search = trimmed;
    }
    // An empty value stands for none, as a form sends it.
    if (request.before && !request.before->empty()) {
        const std::optional<std::int64_t> before = ReadNumber(*request.before, 1, INT64_MAX);
        if (!before) {
            return Refusal(400, "bad-before", Tr(kBadBefore));
        }
        query.before = *before;
    }
    if (request.limit && !request.limit->empty()) {
        const std::optional<std::int64_t> limit = ReadNumber(*request.limit, 1, LiveQuery::kMaxLimit);
        if (!limit) {
            return Refusal(400, "bad-limit", Tr(kBadLimit));
        }
        query.limit = static_cast<int>(*limit);
    }
    return std::nullopt;
}

// The answer of a day without results yet.
std::string NoResults() {
    // Needs no database read; Results uses it when the source is None.
    CJsonWriter json;
    json.StartObject();
    json.Key("version").Int(1);
    json.Key("races").StartArray();
    json.EndArray();
    json.Key("results").StartArray();
    json.EndArray();
    json.Key("next").Null();
    json.EndObject();
    return json.Take();
}

SpectatorAnswer Unavailable() {
    return Refusal(503, "unavailable", Tr(kUnavailable));
}

} // namespace

CSpectatorResults::CSpectatorResults(std::function<std::string()> dayFile)
    : m_dayFile(std::move(dayFile)), m_instance(NewInstance()) {}

// The question is checked before the file is touched, so a bad one costs no read. Refresh must
// come before the tag is compared, since it is what moves the generation on.
SpectatorAnswer CSpectatorResults::Answer(const SpectatorRequest& request) {
    LiveQuery query;
    if (std::optional<SpectatorAnswer> refusal = Check(request, query)) {
        return *refusal;
    }
    Refresh();
    SpectatorAnswer answer;
    if (m_source == Source::Unreadable) {
        answer = Unavailable();
    } else if (!request.held.empty() && HeldTagMatches(request.held, Tag())) {
        answer = {304, {}, Tag()};
    } else {
        answer = Results(query);
    }
    if (answer.status == 503) {
        // Opened afresh at the next question.
        m_source = Source::Unreadable;
    }
    NoteReadable(answer.status != 503);
    return answer;
}

void CSpectatorResults::Refresh() {
    const std::string path = m_dayFile();
    // A file that could not be read is opened afresh: it may have been put right or replaced.
    if (!m_query.IsOpen() || m_query.Path() != path || m_source == Source::Unreadable) {
        m_query.Open(path);
    }
    const std::optional<std::int64_t> version = m_query.DataVersion();
    // Compared as optionals, so gaining or losing the version counts as a change too.
    const bool changed = path != m_path || version != m_dataVersion;
    Source source = m_source;
    if (changed || m_source != Source::Readable) {
        // Without a version, an existing file is unreadable, while a missing one is only a day
        // without results yet. Once Readable, the tables are not looked at again until the path or
        // version changes.
        source = version ? TablesSource() : FileExists(path) ? Source::Unreadable : Source::None;
    }
    if (changed || source != m_source) {
        StartGeneration();
    }
    // Stored last, because the comparisons above need the previous values.
    m_path = path;
    m_source = source;
    m_dataVersion = version;
}

CSpectatorResults::Source CSpectatorResults::TablesSource() {
    // Empty means the look itself failed; false means the file reads but has no result tables,
    // which is answered as a day without results.
    const std::optional<bool> tables = m_query.HasResultTables();
    return !tables ? Source::Unreadable : *tables ? Source::Readable : Source::None;
}

void CSpectatorResults::StartGeneration() {
    // Changes the tag, so copies held by pages stop matching just as the answers and races kept
    // here are dropped.
    ++m_generation;
    m_races.reset();
    m_answers.clear();
    m_keptBytes = 0;
}

std::string CSpectatorResults::Tag() const {
    // The quotes belong to the tag, as HTTP writes it: generation 7 gives "<instance>.7" with its
    // quotes, compared as a whole.
    return "\"" + m_instance + "." + std::to_string(m_generation) + "\"";
}

SpectatorAnswer CSpectatorResults::Results(const LiveQuery& query) {
    std::string key = query.race;
    for (const std::string& part :
         {query.search, std::to_string(query.limit), std::to_string(query.before)}) {
        // The separator keeps race "A" with search "BC" apart from race "AB" with search "C".
        key += '\x1F';
        key += part;
    }
    if (const auto kept = m_answers.find(key); kept != m_answers.end()) {
        return {200, kept->second, Tag()};
    }
    const std::vector<std::string>* races = Races();
    if (races == nullptr) {
        return Unavailable();
    }
    // The list is in UTF-8 and the query in Windows-1252, hence the conversion. An empty race
    // skips the check.
    if (!query.race.empty() &&
        std::find(races->begin(), races->end(), Cp1252ToUtf8(query.race)) == races->end()) {
        return Refusal(404, "unknown-race", UnknownRaceMessage(query.race), races);
    }
    std::optional<std::string> json = m_source == Source::None ? NoResults() : m_query.ResultsJson(query);
    if (!json) {
        return Unavailable();
    }
    // Everything kept is dropped at once, not the oldest first. An answer larger than the byte
    // limit is still kept, alone, until the next one comes.
    if (m_answers.size() >= kMaxKeptAnswers || m_keptBytes + json->size() > kMaxKeptBytes) {
        m_answers.clear();
        m_keptBytes = 0;
    }
    m_keptBytes += json->size();
    // Copied here because the text itself is moved into the answer below.
    m_answers.emplace(std::move(key), *json);
    return {200, std::move(*json), Tag()};
}

// Read once per generation; a failed read keeps nothing, so the next call tries again. The pointer
// holds only until StartGeneration resets the list.
const std::vector<std::string>* CSpectatorResults::Races() {
    if (!m_races) {
        m_races = m_source == Source::None ? std::vector<std::string>() : m_query.Races();
    }
    return m_races ? &*m_races : nullptr;
}

// Logs only when the state turns, so repeated questions to an unreadable file write one line.
void CSpectatorResults::NoteReadable(bool readable) {
    if (!readable && !m_unreadableLogged) {
        WriteLog(0, "Live page: the record of the day %s cannot be read: %s", m_path.c_str(),
                 m_query.Error().message.c_str());
    } else if (readable && m_unreadableLogged) {
        WriteLog(0, "Live page: the record of the day can be read again");
    }
    m_unreadableLogged = !readable;
}

SpectatorAnswer SpectatorUnavailableAnswer() {
    return Unavailable();
}

// Takes a comma-separated list as If-None-Match sends it: W/"a.3", "a.4" matches "a.4". The weak
// mark is ignored, and * matches whatever the tag.
bool HeldTagMatches(std::string_view header, std::string_view tag) {
    std::vector<std::string_view> held;
    SplitTokenViews(header, ",", held);
    return std::any_of(held.begin(), held.end(), [tag](std::string_view entry) {
        entry = Trim(entry);
        if (entry.starts_with("W/")) {
            entry.remove_prefix(2);
        }
        return entry == "*" || entry == tag;
    });
}
