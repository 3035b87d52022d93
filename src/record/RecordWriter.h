#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "record/RecordDatabase.h"
#include "record/RecordEntry.h"
#include "record/RecordStatus.h"

struct RecordWriteOutcome {
    std::size_t written = 0; // entries written, from the first
    RecordStatus status;     // why the others were not; RecordPause::None when all were
    std::string setAside; // a damaged day file, or one not the record's, moved aside on the way: its new path
    std::string foreign;  // why the file set aside is not the record's; empty when it was damaged
};

// Writes entries into the day files of a folder, each entry into the file of its arrival's local
// date, in transactions of at most a few thousand entries. A damaged file, or one whose tables are
// not the record's, is renamed aside (never deleted) and the day goes on in a new one. Used on the record's
// thread only.
class CRecordWriter {
public:
    explicit CRecordWriter(std::string folder);

    // Stops at the first failure; the file is closed then, and opened again at the next write.
    RecordWriteOutcome Write(std::span<const RecordEntry> entries);
    void Close();

private:
    bool WriteRun(const std::string& day, std::span<const RecordEntry> run, RecordWriteOutcome& outcome);
    bool OpenDay(const std::string& day);
    bool SetAside(const std::string& path, RecordWriteOutcome& outcome);
    const std::string& DayOf(std::int64_t momentMs);

    std::string m_folder;
    CRecordDatabase m_database;
    std::string m_openDay;
    // Connection numbers count on through the run and from the highest a day's file holds.
    std::int64_t m_connection = 0;
    // The day of the second last asked: a batch needs about one local-time conversion a second.
    std::int64_t m_daySecond = INT64_MIN;
    std::string m_dayOfSecond;
};
