// One day file of the record open for writing: its schema, its statements, its transactions.
#include "record/RecordDatabase.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "record/RecordSchema.h"
#include "record/ResultRow.h"

namespace {

// A writer meeting another program's lock waits this long before it pauses and tries later.
constexpr int kBusyTimeoutMs = 250;

// A write-ahead journal written through to the disk at each commit.
constexpr const char* kJournal = "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;";

constexpr const char* kInsertLine = "INSERT INTO lines(arrival_ms, connection, line) VALUES(?, ?, ?)";

// Lines in a row are inserted this many at once: one statement's run instead of one per line.
constexpr std::size_t kLinesPerInsert = 32;

std::string InsertLinesSql() {
    std::string sql = kInsertLine;
    for (std::size_t row = 1; row < kLinesPerInsert; ++row) {
        sql += ", (?, ?, ?)";
    }
    return sql;
}
constexpr const char* kInsertConnection =
    "INSERT OR REPLACE INTO connections(number, connected_ms) VALUES(?1, ?2)";
// A result listed again (a second session, the demo's next round, a correction) takes the next
// id: ids follow the newest arrival, which the spectators' newest-first order and paging go by.
constexpr const char* kUpsertResult =
    "INSERT INTO results(identity, race, number, pass, names, status, first_ms, last_ms) "
    "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?7) "
    "ON CONFLICT(identity) DO UPDATE SET id = (SELECT max(id) FROM results) + 1, status = excluded.status, "
    "last_ms = excluded.last_ms "
    "RETURNING id";
constexpr const char* kPutTags = "INSERT OR REPLACE INTO result_tags(id, tags) VALUES(?1, ?2)";
// The rows written since `indexed` (the highest id at the transaction's start) join the name index,
// and those a new listing moved leave it under the id it knew them by.
constexpr const char* kIndexNames[] = {
    "INSERT INTO result_names(result_names, rowid, names) "
    "SELECT 'delete', id, names FROM result_names_moved WHERE id <= :indexed",
    "INSERT INTO result_names(rowid, names) SELECT id, names FROM results WHERE id > :indexed",
    "DELETE FROM result_names_moved",
};
constexpr const char* kHighestId = "SELECT coalesce(max(id), 0) FROM results";
constexpr const char* kHighestConnection = "SELECT coalesce(max(number), 0) FROM connections";

} // namespace

bool CRecordDatabase::Open(const std::string& path) {
    Close();
    m_path = path;
    m_foreign = false;
    if (!m_db.Open(path, SqliteOpen::ReadWriteCreate)) {
        return false;
    }
    m_db.SetBusyTimeout(kBusyTimeoutMs);
    const RecordSchemaOutcome schema = PrepareRecordSchema(m_db);
    m_foreign = schema == RecordSchemaOutcome::Foreign;
    if (schema != RecordSchemaOutcome::Ready || !m_db.Execute(kJournal) ||
        !m_insertLine.Prepare(m_db, kInsertLine) || !m_insertLines.Prepare(m_db, InsertLinesSql().c_str()) ||
        !m_insertConnection.Prepare(m_db, kInsertConnection) ||
        !m_upsertResult.Prepare(m_db, kUpsertResult) || !m_putTags.Prepare(m_db, kPutTags) ||
        !m_highestId.Prepare(m_db, kHighestId) || !PrepareIndexing()) {
        Close();
        return false;
    }
    return true;
}

void CRecordDatabase::Close() {
    m_insertLine = {};
    m_insertLines = {};
    m_highestId = {};
    for (CSqliteStatement& statement : m_indexNames) {
        statement = {};
    }
    m_insertConnection = {};
    m_upsertResult = {};
    m_putTags = {};
    m_db.Close();
}

std::int64_t CRecordDatabase::HighestConnection() {
    CSqliteStatement query;
    if (!query.Prepare(m_db, kHighestConnection) || query.Step() != StepResult::Row) {
        return 0;
    }
    return query.ColumnInt(0);
}

bool CRecordDatabase::PrepareIndexing() {
    for (std::size_t i = 0; i < std::size(kIndexNames); ++i) {
        if (!m_indexNames[i].Prepare(m_db, kIndexNames[i])) {
            return false;
        }
    }
    return true;
}

bool CRecordDatabase::Write(std::span<const RecordEntry> entries, std::int64_t& connection) {
    std::int64_t current = connection;
    std::int64_t indexed = 0;
    bool written = m_db.Execute("BEGIN IMMEDIATE") && ReadHighestId(indexed);
    for (std::size_t at = 0; written && at < entries.size();) {
        const std::size_t lines = LinesInARow(entries.subspan(at));
        written =
            lines > 0 ? WriteLines(entries.subspan(at, lines), current) : WriteEntry(entries[at], current);
        at += std::max<std::size_t>(lines, 1);
    }
    written = written && IndexNames(indexed) && m_db.Execute("COMMIT");
    if (!written) {
        // The failure is what the caller needs to know; the rollback's own outcome is not.
        const SqliteError error = m_db.Error();
        m_db.Execute("ROLLBACK");
        m_db.KeepError(error);
        return false;
    }
    connection = current;
    return true;
}

bool CRecordDatabase::ReadHighestId(std::int64_t& id) {
    const bool read = m_highestId.Step() == StepResult::Row;
    id = read ? m_highestId.ColumnInt(0) : 0;
    m_highestId.Reset();
    return read;
}

std::size_t CRecordDatabase::LinesInARow(std::span<const RecordEntry> entries) {
    if (entries.size() < kLinesPerInsert) {
        return 0;
    }
    for (std::size_t i = 0; i < kLinesPerInsert; ++i) {
        if (entries[i].kind != RecordEntry::Kind::Line) {
            return 0;
        }
    }
    return kLinesPerInsert;
}

bool CRecordDatabase::WriteLines(std::span<const RecordEntry> lines, std::int64_t connection) {
    int parameter = 0;
    for (const RecordEntry& line : lines) {
        m_insertLines.BindInt(++parameter, line.arrivalMs);
        m_insertLines.BindInt(++parameter, connection);
        m_insertLines.BindBlob(++parameter, line.line);
    }
    return Run(m_insertLines);
}

bool CRecordDatabase::IndexNames(std::int64_t indexed) {
    for (CSqliteStatement& statement : m_indexNames) {
        statement.BindNamedInt(":indexed", indexed);
        if (!Run(statement)) {
            return false;
        }
    }
    return true;
}

bool CRecordDatabase::WriteEntry(const RecordEntry& entry, std::int64_t& connection) {
    switch (entry.kind) {
    case RecordEntry::Kind::Line:
        m_insertLine.BindInt(1, entry.arrivalMs);
        m_insertLine.BindInt(2, connection);
        m_insertLine.BindBlob(3, entry.line);
        return Run(m_insertLine);
    case RecordEntry::Kind::Connected:
        ++connection;
        m_insertConnection.BindInt(1, connection);
        m_insertConnection.BindInt(2, entry.arrivalMs);
        return Run(m_insertConnection);
    case RecordEntry::Kind::Result:
        break;
    }
    const ResultRow row = MakeResultRow(entry.tags);
    m_upsertResult.BindBlob(1, row.identity);
    m_upsertResult.BindText(2, row.race);
    m_upsertResult.BindInt(3, row.number);
    m_upsertResult.BindInt(4, row.pass);
    m_upsertResult.BindBlob(5, row.names);
    m_upsertResult.BindInt(6, entry.status);
    m_upsertResult.BindInt(7, entry.arrivalMs);
    // The upsert returns one row, the id, and needs a second step to finish. With ids 1 to 3,
    // listing result 1 again gives it id 4 and keeps its first_ms.
    const bool listed = m_upsertResult.Step() == StepResult::Row;
    const std::int64_t id = listed ? m_upsertResult.ColumnInt(0) : 0;
    const bool done = listed && m_upsertResult.Step() == StepResult::Done;
    // Also after a failure: SQLite takes no new bindings for a statement still under way.
    m_upsertResult.Reset();
    if (!done) {
        return false;
    }
    m_putTags.BindInt(1, id);
    m_putTags.BindText(2, row.tags);
    return Run(m_putTags);
}

bool CRecordDatabase::Run(CSqliteStatement& statement) {
    const bool done = statement.Step() == StepResult::Done;
    statement.Reset();
    return done;
}
