#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "record/RecordEntry.h"
#include "record/Sqlite.h"

// One day file of the record, open for writing. Its tables:
//   lines(seq, arrival_ms, connection, line)  every received line in order, the line as bytes
//   connections(number, connected_ms)         each connection to the timing software
//   results(id, identity, race, number, pass, names, status, first_ms, last_ms)
//                                             one row per competitor and pass (ResultRow.h); id
//                                             grows with each new row, so it orders them by age
//   result_tags(id, tags)                     the keyword values of that row, kept apart so that
//                                             searches read small rows
//   result_names                              the full-text index of the rows' names, brought up to
//                                             date at the end of each transaction (RecordSchema.h)
// The journal is a write-ahead log written through to the disk at each commit: a killed process
// or a power cut loses at most the transaction under way, and the file always opens.
class CRecordDatabase {
public:
    // Opens or creates the file and its tables, bringing an earlier version's up to date; false
    // with Error() set, the file then closed.
    bool Open(const std::string& path);
    // The last Open found a file that is not the record's (RecordSchema.h), and left it as it was.
    bool Foreign() const { return m_foreign; }
    void Close();
    bool IsOpen() const { return m_db.IsOpen(); }
    const std::string& Path() const { return m_path; }

    // The highest connection number the file holds, 0 for a new file.
    std::int64_t HighestConnection();

    // Writes the entries in one transaction. connection is the number of the current connection,
    // which each Connected entry advances; on failure nothing of the entries stays, connection
    // keeps its value, and Error() tells why.
    bool Write(std::span<const RecordEntry> entries, std::int64_t& connection);

    const SqliteError& Error() const { return m_db.Error(); }

private:
    bool PrepareIndexing();
    bool ReadHighestId(std::int64_t& id);
    // How many entries from the first are written by one insert of lines: all lines, or none.
    static std::size_t LinesInARow(std::span<const RecordEntry> entries);
    bool WriteLines(std::span<const RecordEntry> lines, std::int64_t connection);
    // The name index brought up to date with the rows written since the highest id was `indexed`.
    bool IndexNames(std::int64_t indexed);
    bool WriteEntry(const RecordEntry& entry, std::int64_t& connection);
    bool Run(CSqliteStatement& statement);

    std::string m_path;
    bool m_foreign = false;
    CSqliteDb m_db;
    // Declared after the connection, so that they are finalised before it closes.
    CSqliteStatement m_insertLine;
    CSqliteStatement m_insertLines;
    CSqliteStatement m_highestId;
    CSqliteStatement m_indexNames[3];
    CSqliteStatement m_insertConnection;
    CSqliteStatement m_upsertResult;
    CSqliteStatement m_putTags;
};
