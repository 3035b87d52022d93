// Reads a day file for the spectators' page: results newest first, by race, bib or name.
#include "record/RecordQuery.h"

#include <algorithm>
#include <string_view>

#include "base/JsonWriter.h"
#include "base/Numbers.h"
#include "base/Tokens.h"
#include "base/Windows1252.h"
#include "record/SearchText.h"

namespace {

constexpr int kFormatVersion = 1;

// A read meeting the writer's lock (while the journal is folded back, or the file just made) waits
// this long before the answer says the record cannot be read now; the reader has a thread of its
// own, so no one else waits meanwhile.
constexpr int kBusyTimeoutMs = 1000;

// Each race once, in order, by a walk from one race to the next along the race index: a few
// steps per race rather than a read of every result.
constexpr const char* kRaces = "WITH RECURSIVE race_list(race) AS ("
                               "SELECT min(race) FROM results "
                               "UNION ALL SELECT (SELECT min(race) FROM results WHERE race > race_list.race) "
                               "FROM race_list WHERE race_list.race IS NOT NULL) "
                               "SELECT race FROM race_list WHERE race IS NOT NULL";

// What a spectator reads of a result: the name in the answer, the keyword it comes from.
struct Field {
    std::string_view name;
    std::string_view keyword;
};

// The order here is the order of the selected columns and of the fields in the answer; both are
// made by looping over this table, so a new field needs only a new entry.
constexpr Field kFields[] = {
    {"rank", "SCLT-GAL"}, {"lastName", "LASTNAME"}, {"firstName", "FIRSTNAME"}, {"nation", "NATION"},
    {"team", "TEAM"},     {"category", "CAT"},      {"categoryShort", "SCAT"},  {"categoryRank", "SCLT-CAT"},
    {"sex", "SEX"},       {"distance", "DIST"},     {"time", "TIME"},
};
// Has to equal the number of columns ResultColumns names before the keyword values, as
// AppendResult reads those from this position on.
constexpr int kFixedColumns = 7;

// The columns, the fields read from the stored keyword values (absent ones come as null); with
// `indexed`, of the rows the name index finds, in its order.
std::string ResultColumns(bool indexed) {
    std::string sql = "SELECT r.id, r.race, r.number, r.pass, r.status, r.first_ms, r.last_ms";
    for (const Field& field : kFields) {
        sql += ", json_extract(t.tags, '$.\"";
        sql += field.keyword;
        sql += "\"')";
    }
    sql +=
        indexed ? " FROM result_names AS f CROSS JOIN results AS r ON r.id = f.rowid" : " FROM results AS r";
    sql += " JOIN result_tags AS t ON t.id = r.id";
    return sql;
}

// The name's words looked for, each bound to a parameter of its own.
constexpr const char* kWordParameters[] = {":w0", ":w1", ":w2", ":w3", ":w4", ":w5", ":w6", ":w7"};

// A search of digits alone is a bib number.
std::optional<std::int64_t> SearchedBib(std::string_view search) {
    return ReadDigitsOnly(search, 18);
}

// The folded words of a name search, at most one per parameter; the words past those are not
// looked for.
std::vector<std::string> SearchWords(std::string_view search) {
    std::vector<std::string> words;
    // The search is folded with FoldForSearch before it is split, and the words are then compared
    // byte for byte with the stored names.
    for (const std::string& word : SplitTokens(FoldForSearch(search), " \t")) {
        if (!word.empty() && words.size() < std::size(kWordParameters)) {
            words.push_back(word);
        }
    }
    return words;
}

// A word the name index can look for: three letters at least (it keeps every three of a name), and
// none of the two bytes that stay after folding and could start a UTF-8 sequence, which the index
// would read differently in a longer name.
bool IsIndexedWord(std::string_view word) {
    return word.size() >= 3 && std::none_of(word.begin(), word.end(),
                                            [](char c) { return static_cast<unsigned char>(c) >= 0xC0; });
}

// The index's query for the words it can look for: each as a quoted string, which finds it as
// it is anywhere in a name; all of them, in any order. Empty when there are none.
std::string NameMatch(const std::vector<std::string>& words) {
    std::string match;
    for (const std::string& word : words) {
        if (!IsIndexedWord(word)) {
            continue;
        }
        match += match.empty() ? "\"" : " \"";
        for (const char c : word) {
            match += c;
            if (c == '"') {
                match += '"';
            }
        }
        match += '"';
    }
    return match;
}

// The statement for a query, made of fixed parts only: what the spectator typed is bound. With
// `indexed`, the name index gives the rows in id order and the table is read for those only; the
// words too short for it are looked for in the names of those rows.
std::string ResultsSql(const LiveQuery& query, std::string_view search, const std::vector<std::string>& words,
                       bool indexed) {
    std::string sql = ResultColumns(indexed);
    std::string_view joiner = " WHERE ";
    const auto condition = [&](std::string_view text) {
        sql += joiner;
        sql += text;
        joiner = " AND ";
    };
    if (indexed) {
        condition("result_names MATCH :match");
    }
    if (!query.race.empty()) {
        condition("r.race = :race");
    }
    if (SearchedBib(search)) {
        condition("r.number = :number");
    } else {
        for (std::size_t word = 0; word < words.size(); ++word) {
            if (!indexed || !IsIndexedWord(words[word])) {
                condition(std::string("instr(r.names, ") + kWordParameters[word] + ") > 0");
            }
        }
    }
    const char* id = indexed ? "f.rowid" : "r.id";
    if (query.before > 0) {
        condition(std::string(id) + " < :before");
    }
    sql += std::string(" ORDER BY ") + id + " DESC LIMIT :limit";
    return sql;
}

void WriteResult(CJsonWriter& json, const CSqliteStatement& row) {
    json.StartObject();
    json.Key("id").Int(row.ColumnInt(0));
    json.Key("race").String(row.ColumnBytes(1));
    json.Key("number").Int(row.ColumnInt(2));
    json.Key("pass").Int(row.ColumnInt(3));
    json.Key("status").Int(row.ColumnInt(4));
    json.Key("first").Int(row.ColumnInt(5));
    json.Key("last").Int(row.ColumnInt(6));
    int column = kFixedColumns;
    for (const Field& field : kFields) {
        json.Key(field.name).String(row.ColumnBytes(column++));
    }
    json.EndObject();
}

} // namespace

bool CRecordQuery::Open(const std::string& path) {
    m_path = path;
    if (!m_db.Open(path, SqliteOpen::ReadOnly)) {
        return false;
    }
    m_db.SetBusyTimeout(kBusyTimeoutMs);
    return true;
}

// SQLite changes this value when another connection commits. It can only be compared with values
// read on the same connection, so after a new Open an earlier number says nothing.
std::optional<std::int64_t> CRecordQuery::DataVersion() {
    CSqliteStatement version;
    if (!m_db.IsOpen() || !version.Prepare(m_db, "PRAGMA data_version") ||
        version.Step() != StepResult::Row) {
        return std::nullopt;
    }
    return version.ColumnInt(0);
}

std::optional<bool> CRecordQuery::HasResultTables() {
    const std::optional<std::int64_t> tables = CountTables("'results', 'result_tags'");
    return tables ? std::optional(*tables == 2) : std::nullopt;
}

std::optional<std::int64_t> CRecordQuery::CountTables(const char* names) {
    CSqliteStatement tables;
    const std::string sql =
        std::string("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN (") + names + ")";
    if (!m_db.IsOpen() || !tables.Prepare(m_db, sql.c_str()) || tables.Step() != StepResult::Row) {
        return std::nullopt;
    }
    return tables.ColumnInt(0);
}

std::optional<std::vector<std::string>> CRecordQuery::Races() {
    CSqliteStatement races;
    if (!m_db.IsOpen() || !races.Prepare(m_db, kRaces)) {
        return std::nullopt;
    }
    std::vector<std::string> names;
    StepResult step;
    while ((step = races.Step()) == StepResult::Row) {
        names.emplace_back(races.ColumnBytes(0));
    }
    // The loop also ends on an error, and a list cut short must not pass for the whole one.
    if (step != StepResult::Done) {
        return std::nullopt;
    }
    return names;
}

std::optional<std::string> CRecordQuery::ResultsJson(const LiveQuery& query) {
    CJsonWriter json;
    json.StartObject();
    json.Key("version").Int(kFormatVersion);
    if (!m_db.IsOpen() || !WriteRaces(json) || !WriteResults(json, query)) {
        return std::nullopt;
    }
    json.EndObject();
    return json.Take();
}

bool CRecordQuery::WriteRaces(CJsonWriter& json) {
    const std::optional<std::vector<std::string>> races = Races();
    if (!races) {
        return false;
    }
    json.Key("races");
    WriteTexts(json, *races);
    return true;
}

bool CRecordQuery::WriteResults(CJsonWriter& json, const LiveQuery& query) {
    const std::string search(Trim(query.search));
    const std::vector<std::string> words =
        SearchedBib(search) ? std::vector<std::string>() : SearchWords(search);
    const std::string match = NameMatch(words);
    // A file of the earlier version has no name index until the record writes to it again.
    const std::optional<std::int64_t> index = match.empty() ? 0 : CountTables("'result_names'");
    if (!index) {
        return false;
    }
    CSqliteStatement results;
    if (!results.Prepare(m_db, ResultsSql(query, search, words, *index == 1).c_str())) {
        return false;
    }
    const int limit = std::clamp(query.limit, 1, LiveQuery::kMaxLimit);
    // A parameter that cannot be bound makes the first step fail, which the answer then tells.
    results.BindNamedText(":race", Cp1252ToUtf8(query.race));
    results.BindNamedInt(":number", SearchedBib(search).value_or(0));
    results.BindNamedBlob(":match", match);
    for (std::size_t word = 0; word < words.size(); ++word) {
        results.BindNamedBlob(kWordParameters[word], words[word]);
    }
    results.BindNamedInt(":before", query.before);
    // One more than asked tells whether another page follows.
    results.BindNamedInt(":limit", limit + 1);

    json.Key("results").StartArray();
    int count = 0;
    std::int64_t lastId = 0;
    bool more = false;
    StepResult step;
    while ((step = results.Step()) == StepResult::Row) {
        if (count++ == limit) {
            more = true;
            break;
        }
        lastId = results.ColumnInt(0);
        WriteResult(json, results);
    }
    json.EndArray();
    if (more) {
        json.Key("next").Int(lastId);
    } else {
        json.Key("next").Null();
    }
    return more || step == StepResult::Done;
}

void WriteTexts(CJsonWriter& json, const std::vector<std::string>& texts) {
    json.StartArray();
    for (const std::string& text : texts) {
        json.String(text);
    }
    json.EndArray();
}
