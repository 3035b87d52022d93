// Recognises a day file's tables by their version and columns, makes them in a new file and
// brings an earlier version's file up to date.
#include "record/RecordSchema.h"

#include <iterator>
#include <string>

namespace {

constexpr const char* kFirstTables = R"(
CREATE TABLE lines(
    seq INTEGER PRIMARY KEY,
    arrival_ms INTEGER NOT NULL,
    connection INTEGER NOT NULL,
    line BLOB NOT NULL);
CREATE TABLE connections(
    number INTEGER PRIMARY KEY,
    connected_ms INTEGER NOT NULL);
CREATE TABLE results(
    id INTEGER PRIMARY KEY,
    identity BLOB NOT NULL UNIQUE,
    race TEXT NOT NULL,
    number INTEGER NOT NULL,
    pass INTEGER NOT NULL,
    names BLOB NOT NULL,
    status INTEGER NOT NULL,
    first_ms INTEGER NOT NULL,
    last_ms INTEGER NOT NULL);
CREATE TABLE result_tags(
    id INTEGER PRIMARY KEY,
    tags TEXT NOT NULL);
CREATE INDEX results_by_race ON results(race, id);
CREATE INDEX results_by_number ON results(number, id);
CREATE TRIGGER result_tags_follow_their_result AFTER UPDATE OF id ON results BEGIN
    UPDATE result_tags SET id = NEW.id WHERE id = OLD.id;
END;
)";

// What each version adds to the one before: kSteps[0] takes a file from version 1 to 2, and so on.
// The names are folded already (SearchText.h): the index keeps every three letters of them as they
// are, so that any part of a name is found, as a spectator types it. It holds no copy of the
// names. The writer brings it up to date once at the end of each transaction (RecordDatabase.h):
// the index writes what it gathered at every statement that touches it, which per row would cost
// more than the rest of the record. Meanwhile result_names_moved keeps the rows a new listing gave
// the next id, with the id and names the index knows them by.
constexpr const char* kSteps[] = {
    R"(
CREATE VIRTUAL TABLE result_names USING fts5(names, content='', columnsize=0,
    tokenize='trigram case_sensitive 1');
CREATE TABLE result_names_moved(
    id INTEGER PRIMARY KEY,
    names BLOB NOT NULL);
CREATE TRIGGER result_names_follow_their_result AFTER UPDATE OF id ON results BEGIN
    INSERT OR IGNORE INTO result_names_moved(id, names) VALUES(OLD.id, OLD.names);
END;
INSERT INTO result_names(rowid, names) SELECT id, names FROM results;
)",
};
static_assert(std::size(kSteps) == kRecordSchemaVersion - 1);

// A table of the record with its columns in order, and the version that made it.
struct TableShape {
    const char* name;
    const char* columns;
    int since;
};

constexpr TableShape kTables[] = {
    {"lines", "seq,arrival_ms,connection,line", 1},
    {"connections", "number,connected_ms", 1},
    {"results", "id,identity,race,number,pass,names,status,first_ms,last_ms", 1},
    {"result_tags", "id,tags", 1},
    {"result_names", "names", 2},
    {"result_names_moved", "id,names", 2},
};

constexpr const char* kColumns =
    "SELECT coalesce(group_concat(name, ','), '') FROM (SELECT name FROM pragma_table_info(?1) ORDER BY cid)";

bool ReadNumber(CSqliteDb& db, const char* sql, std::int64_t& value) {
    CSqliteStatement query;
    if (!query.Prepare(db, sql) || query.Step() != StepResult::Row) {
        return false;
    }
    value = query.ColumnInt(0);
    return true;
}

// The columns of a table, "" when there is no such table; false when the file cannot be read.
bool ReadColumns(CSqliteDb& db, const char* table, std::string& columns) {
    CSqliteStatement query;
    if (!query.Prepare(db, kColumns) || !query.BindText(1, table) || query.Step() != StepResult::Row) {
        return false;
    }
    columns = query.ColumnBytes(0);
    return true;
}

// Whether the file's tables are those of `version`: each table it had with its columns, none of a
// later one. What else the file holds is left alone.
RecordSchemaOutcome CheckTables(CSqliteDb& db, int version) {
    for (const TableShape& table : kTables) {
        std::string columns;
        if (!ReadColumns(db, table.name, columns)) {
            return RecordSchemaOutcome::Failed;
        }
        const std::string expected = table.since <= version ? table.columns : "";
        if (columns != expected) {
            db.KeepError({0, 0,
                          std::string("the table ") + table.name +
                              (columns.empty() ? " is missing" : " has the columns ") + columns +
                              " (version " + std::to_string(version) + ")"});
            return RecordSchemaOutcome::Foreign;
        }
    }
    return RecordSchemaOutcome::Ready;
}

bool SetVersion(CSqliteDb& db, int version) {
    return db.Execute(("PRAGMA user_version = " + std::to_string(version)).c_str());
}

// Within the transaction: the file's version, the steps after it, or why it is not the record's.
RecordSchemaOutcome Bring(CSqliteDb& db) {
    std::int64_t version = 0;
    std::int64_t tables = 0;
    if (!ReadNumber(db, "PRAGMA user_version", version) ||
        !ReadNumber(db, "SELECT count(*) FROM sqlite_master", tables)) {
        return RecordSchemaOutcome::Failed;
    }
    if (version == 0 && tables == 0) {
        // A new file: the first tables, then every step.
        if (!db.Execute(kFirstTables)) {
            return RecordSchemaOutcome::Failed;
        }
        version = 1;
    } else if (version == 0) {
        version = 1; // the earlier program's files
    } else if (version > kRecordSchemaVersion || version < 0) {
        db.KeepError(
            {0, 0,
             "written by another version of the program (schema version " + std::to_string(version) + ")"});
        return RecordSchemaOutcome::Foreign;
    }
    if (const RecordSchemaOutcome tablesOutcome = CheckTables(db, static_cast<int>(version));
        tablesOutcome != RecordSchemaOutcome::Ready) {
        return tablesOutcome;
    }
    for (std::int64_t step = version; step < kRecordSchemaVersion; ++step) {
        if (!db.Execute(kSteps[step - 1])) {
            return RecordSchemaOutcome::Failed;
        }
    }
    return version == kRecordSchemaVersion || SetVersion(db, kRecordSchemaVersion)
               ? RecordSchemaOutcome::Ready
               : RecordSchemaOutcome::Failed;
}

} // namespace

RecordSchemaOutcome PrepareRecordSchema(CSqliteDb& db) {
    // Looked at and changed under the writer's lock, so that no one sees half of it.
    if (!db.Execute("BEGIN IMMEDIATE")) {
        return RecordSchemaOutcome::Failed;
    }
    const RecordSchemaOutcome outcome = Bring(db);
    if (outcome == RecordSchemaOutcome::Ready && db.Execute("COMMIT")) {
        return outcome;
    }
    // What went wrong is what the caller needs to know; the rollback's own outcome is not.
    const SqliteError error = db.Error();
    db.Execute("ROLLBACK");
    db.KeepError(error);
    return outcome == RecordSchemaOutcome::Ready ? RecordSchemaOutcome::Failed : outcome;
}
