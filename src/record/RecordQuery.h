#pragma once

#include <cstdint>
#include <string>

#include "record/Sqlite.h"

// What a spectator asks of the day's results.
struct LiveQuery {
    std::string race;   // Windows-1252; empty: every race
    std::string search; // Windows-1252; digits only: a bib number, otherwise part of a name
    int limit = 50;     // results per answer, kept within 1 to 500
    // Only results older than this id: the next page of an earlier answer. 0 starts at the newest.
    std::int64_t before = 0;
};

// Reads a day file of the record for the spectators' page: its results newest first (by the
// arrival of the first line for that competitor and pass), one race or all, searched by bib or by
// name (case and accents do not matter). Opens the file for reading only; the record's thread
// writes on meanwhile.
class CRecordQuery {
public:
    // False when the file cannot be read (none yet, damaged, locked).
    bool Open(const std::string& path);
    const std::string& Path() const { return m_path; }

    // The answer in UTF-8 JSON:
    //   {"version":1,"races":[...],"results":[{"id":7,"race":"10KM","number":42,"pass":1,
    //    "status":2,"first":<ms>,"last":<ms>,"tags":{"NUMBER":"42",...}},...],"next":6}
    // "races" lists every race of the day, "next" is the `before` of the following page (null
    // on the last one). A failure answers with no results and an "error" text.
    std::string ResultsJson(const LiveQuery& query);

private:
    bool AppendRaces(std::string& json);
    bool AppendResults(std::string& json, const LiveQuery& query);

    std::string m_path;
    CSqliteDb m_db;
};
