#include "record/RecordQuery.h"

#include <algorithm>
#include <string_view>

#include "base/Json.h"
#include "base/Tokens.h"
#include "base/Windows1252.h"
#include "record/SearchText.h"

namespace {

constexpr int kFormatVersion = 1;
constexpr int kMaxLimit = 500;

// Each race once, in order, by a walk from one race to the next along the race index: a few
// steps per race rather than a read of every result.
constexpr const char* kRaces = "WITH RECURSIVE race_list(race) AS ("
                               "SELECT min(race) FROM results "
                               "UNION ALL SELECT (SELECT min(race) FROM results WHERE race > race_list.race) "
                               "FROM race_list WHERE race_list.race IS NOT NULL) "
                               "SELECT race FROM race_list WHERE race IS NOT NULL";
constexpr const char* kResultColumns =
    "SELECT r.id, r.race, r.number, r.pass, r.status, r.first_ms, r.last_ms, "
    "t.tags FROM results AS r JOIN result_tags AS t ON t.id = r.id";

bool IsBib(std::string_view search) {
    return !search.empty() && search.size() <= 18 &&
           std::all_of(search.begin(), search.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The statement for a query, made of fixed parts only: what the spectator typed is bound.
std::string ResultsSql(const LiveQuery& query, std::string_view search) {
    std::string sql = kResultColumns;
    std::string_view joiner = " WHERE ";
    const auto condition = [&](const char* text) {
        sql += joiner;
        sql += text;
        joiner = " AND ";
    };
    if (!query.race.empty()) {
        condition("r.race = :race");
    }
    if (IsBib(search)) {
        condition("r.number = :number");
    } else if (!search.empty()) {
        condition("instr(r.names, :name) > 0");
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

} // namespace

bool CRecordQuery::Open(const std::string& path) {
    m_path = path;
    return m_db.Open(path, SqliteOpen::ReadOnly);
}

std::string CRecordQuery::ResultsJson(const LiveQuery& query) {
    std::string json = "{\"version\":" + std::to_string(kFormatVersion);
    std::string body;
    if (!m_db.IsOpen() || !AppendRaces(body) || !AppendResults(body, query)) {
        json += ",\"races\":[],\"results\":[],\"next\":null,\"error\":";
        AppendJsonString(json, Cp1252ToUtf8(m_db.IsOpen() ? m_db.Error().message : "no record of the day"));
    } else {
        json += body;
    }
    json += '}';
    return json;
}

bool CRecordQuery::AppendRaces(std::string& json) {
    CSqliteStatement races;
    if (!races.Prepare(m_db, kRaces)) {
        return false;
    }
    json += ",\"races\":[";
    StepResult step;
    for (bool first = true; (step = races.Step()) == StepResult::Row; first = false) {
        if (!first) {
            json += ',';
        }
        AppendJsonString(json, races.ColumnBytes(0));
    }
    json += ']';
    return step == StepResult::Done;
}

bool CRecordQuery::AppendResults(std::string& json, const LiveQuery& query) {
    const std::string search(Trim(query.search));
    CSqliteStatement results;
    if (!results.Prepare(m_db, ResultsSql(query, search).c_str())) {
        return false;
    }
    results.BindNamedText(":race", Cp1252ToUtf8(query.race));
    results.BindNamedInt(":number", IsBib(search) ? std::stoll(search) : 0);
    results.BindNamedBlob(":name", FoldForSearch(search));
    results.BindNamedInt(":before", query.before);
    const int limit = std::clamp(query.limit, 1, kMaxLimit);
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
        json += "{\"id\":" + std::to_string(lastId) + ",\"race\":";
        AppendJsonString(json, results.ColumnBytes(1));
        AppendNumber(json, "number", results.ColumnInt(2));
        AppendNumber(json, "pass", results.ColumnInt(3));
        AppendNumber(json, "status", results.ColumnInt(4));
        AppendNumber(json, "first", results.ColumnInt(5));
        AppendNumber(json, "last", results.ColumnInt(6));
        json += ",\"tags\":";
        json += results.ColumnBytes(7);
        json += '}';
    }
    json += "],\"next\":";
    json += more ? std::to_string(lastId) : "null";
    return more || step == StepResult::Done;
}
