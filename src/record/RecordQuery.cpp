// Reads a day file for the spectators' page: results newest first, by race, bib or name.
#include "record/RecordQuery.h"

#include <algorithm>
#include <string_view>

#include "base/Json.h"
#include "base/Numbers.h"
#include "base/Tokens.h"
#include "base/Windows1252.h"
#include "record/SearchText.h"

namespace {

constexpr int kFormatVersion = 1;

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

constexpr Field kFields[] = {
    {"rank", "SCLT-GAL"}, {"lastName", "LASTNAME"}, {"firstName", "FIRSTNAME"}, {"nation", "NATION"},
    {"team", "TEAM"},     {"category", "CAT"},      {"categoryShort", "SCAT"},  {"categoryRank", "SCLT-CAT"},
    {"sex", "SEX"},       {"distance", "DIST"},     {"time", "TIME"},
};
constexpr int kFixedColumns = 7;

// The columns, the fields read from the stored keyword values (absent ones come as null).
std::string ResultColumns() {
    std::string sql = "SELECT r.id, r.race, r.number, r.pass, r.status, r.first_ms, r.last_ms";
    for (const Field& field : kFields) {
        sql += ", json_extract(t.tags, '$.\"";
        sql += field.keyword;
        sql += "\"')";
    }
    sql += " FROM results AS r JOIN result_tags AS t ON t.id = r.id";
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
    for (const std::string& word : SplitTokens(FoldForSearch(search), " \t")) {
        if (!word.empty() && words.size() < std::size(kWordParameters)) {
            words.push_back(word);
        }
    }
    return words;
}

// The statement for a query, made of fixed parts only: what the spectator typed is bound.
std::string ResultsSql(const LiveQuery& query, std::string_view search, std::size_t words) {
    std::string sql = ResultColumns();
    std::string_view joiner = " WHERE ";
    const auto condition = [&](std::string_view text) {
        sql += joiner;
        sql += text;
        joiner = " AND ";
    };
    if (!query.race.empty()) {
        condition("r.race = :race");
    }
    if (SearchedBib(search)) {
        condition("r.number = :number");
    } else {
        for (std::size_t word = 0; word < words; ++word) {
            condition(std::string("instr(r.names, ") + kWordParameters[word] + ") > 0");
        }
    }
    if (query.before > 0) {
        condition("r.id < :before");
    }
    sql += " ORDER BY r.id DESC LIMIT :limit";
    return sql;
}

void AppendNumber(std::string& json, std::string_view name, std::int64_t value) {
    json += ",\"";
    json += name;
    json += "\":";
    json += std::to_string(value);
}

void AppendText(std::string& json, std::string_view name, std::string_view value) {
    json += ",\"";
    json += name;
    json += "\":";
    AppendJsonString(json, value);
}

void AppendResult(std::string& json, const CSqliteStatement& row) {
    json += "{\"id\":" + std::to_string(row.ColumnInt(0));
    AppendText(json, "race", row.ColumnBytes(1));
    AppendNumber(json, "number", row.ColumnInt(2));
    AppendNumber(json, "pass", row.ColumnInt(3));
    AppendNumber(json, "status", row.ColumnInt(4));
    AppendNumber(json, "first", row.ColumnInt(5));
    AppendNumber(json, "last", row.ColumnInt(6));
    int column = kFixedColumns;
    for (const Field& field : kFields) {
        AppendText(json, field.name, row.ColumnBytes(column++));
    }
    json += '}';
}

} // namespace

bool CRecordQuery::Open(const std::string& path) {
    m_path = path;
    return m_db.Open(path, SqliteOpen::ReadOnly);
}

std::optional<std::int64_t> CRecordQuery::DataVersion() {
    CSqliteStatement version;
    if (!m_db.IsOpen() || !version.Prepare(m_db, "PRAGMA data_version") ||
        version.Step() != StepResult::Row) {
        return std::nullopt;
    }
    return version.ColumnInt(0);
}

std::optional<bool> CRecordQuery::HasResultTables() {
    CSqliteStatement tables;
    if (!m_db.IsOpen() ||
        !tables.Prepare(m_db, "SELECT count(*) FROM sqlite_master "
                              "WHERE type = 'table' AND name IN ('results', 'result_tags')") ||
        tables.Step() != StepResult::Row) {
        return std::nullopt;
    }
    return tables.ColumnInt(0) == 2;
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
    if (step != StepResult::Done) {
        return std::nullopt;
    }
    return names;
}

std::optional<std::string> CRecordQuery::ResultsJson(const LiveQuery& query) {
    std::string json = "{\"version\":" + std::to_string(kFormatVersion);
    if (!m_db.IsOpen() || !AppendRaces(json) || !AppendResults(json, query)) {
        return std::nullopt;
    }
    json += '}';
    return json;
}

bool CRecordQuery::AppendRaces(std::string& json) {
    const std::optional<std::vector<std::string>> races = Races();
    if (!races) {
        return false;
    }
    json += ",\"races\":[";
    for (const std::string& race : *races) {
        if (&race != &races->front()) {
            json += ',';
        }
        AppendJsonString(json, race);
    }
    json += ']';
    return true;
}

bool CRecordQuery::AppendResults(std::string& json, const LiveQuery& query) {
    const std::string search(Trim(query.search));
    const std::vector<std::string> words =
        SearchedBib(search) ? std::vector<std::string>() : SearchWords(search);
    CSqliteStatement results;
    if (!results.Prepare(m_db, ResultsSql(query, search, words.size()).c_str())) {
        return false;
    }
    results.BindNamedText(":race", Cp1252ToUtf8(query.race));
    results.BindNamedInt(":number", SearchedBib(search).value_or(0));
    for (std::size_t word = 0; word < words.size(); ++word) {
        results.BindNamedBlob(kWordParameters[word], words[word]);
    }
    results.BindNamedInt(":before", query.before);
    const int limit = std::clamp(query.limit, 1, LiveQuery::kMaxLimit);
    // One more than asked tells whether another page follows.
    results.BindNamedInt(":limit", limit + 1);

    json += ",\"results\":[";
    int count = 0;
    std::int64_t lastId = 0;
    bool more = false;
    StepResult step;
    while ((step = results.Step()) == StepResult::Row) {
        if (count == limit) {
            more = true;
            break;
        }
        if (count++ > 0) {
            json += ',';
        }
        lastId = results.ColumnInt(0);
        AppendResult(json, results);
    }
    json += "],\"next\":";
    json += more ? std::to_string(lastId) : "null";
    return more || step == StepResult::Done;
}
