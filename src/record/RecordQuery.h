#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "record/Sqlite.h"

// What a spectator asks of the day's results.
struct LiveQuery {
    static constexpr int kMaxLimit = 500;

    std::string race;   // Windows-1252; empty: every race
    std::string search; // Windows-1252; digits only: a bib number, otherwise words of a name
    int limit = 50;     // results per answer, kept within 1 to kMaxLimit
    // Only results older than this id: the next page of an earlier answer. 0 starts at the newest.
    std::int64_t before = 0;
};

// Reads a day file of the record for the spectators' page: its results newest first (by the
// arrival of the first line for that competitor and pass), one race or all, searched by bib or by
// the words of a name in any order (case and accents do not matter). Opens the file for reading
// only; the record's thread writes on meanwhile.
class CJsonWriter;

class CRecordQuery {
public:
    // False when the file cannot be read (none yet, damaged, locked).
    bool Open(const std::string& path);
    const std::string& Path() const { return m_path; }
    bool IsOpen() const { return m_db.IsOpen(); }
    // Why the last call failed.
    const SqliteError& Error() const { return m_db.Error(); }

    // A number that changes each time the record's writer commits to the file, so that an answer
    // holds while it stays the same. None when the file cannot be read.
    std::optional<std::int64_t> DataVersion();
    // Whether the record's writer has made its tables yet (a file just created has none); none
    // when the file cannot be read.
    std::optional<bool> HasResultTables();
    // Each race of the day once, in order, in UTF-8; none when the file cannot be read.
    std::optional<std::vector<std::string>> Races();

    // The answer in UTF-8 JSON, each result with what a spectator reads of it:
    //   {"version":1,"races":[...],"results":[{"id":7,"race":"10KM","number":42,"pass":1,
    //    "status":2,"first":<ms>,"last":<ms>,"rank":"3","lastName":"MARTIN",...},...],"next":6}
    // "races" lists every race of the day, "next" is the `before` of the following page (null
    // on the last one). None when the file cannot be read; Error() tells why.
    std::optional<std::string> ResultsJson(const LiveQuery& query);

private:
    // How many of the named tables (quoted, comma-separated) the file holds.
    std::optional<std::int64_t> CountTables(const char* names);
    bool WriteRaces(CJsonWriter& json);
    bool WriteResults(CJsonWriter& json, const LiveQuery& query);

    std::string m_path;
    CSqliteDb m_db;
};

// ["<text>",...] of UTF-8 texts, as the answers list the races.
void WriteTexts(CJsonWriter& json, const std::vector<std::string>& texts);
