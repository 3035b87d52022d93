#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

struct sqlite3;
struct sqlite3_stmt;

// What a failed database call left: SQLite's extended result code, the system error number behind
// it (0 when none) and SQLite's message.
struct SqliteError {
    int code = 0;
    int systemError = 0;
    std::string message;

    // The primary result code (SQLITE_BUSY, SQLITE_FULL, ...).
    int Primary() const { return code & 0xFF; }
};

enum class SqliteOpen {
    ReadWriteCreate,
    ReadOnly,
};

// One connection to a database file. Not shared between threads.
class CSqliteDb {
public:
    CSqliteDb() = default;
    ~CSqliteDb();
    CSqliteDb(const CSqliteDb&) = delete;
    CSqliteDb& operator=(const CSqliteDb&) = delete;

    // False with Error() set when the file cannot be opened (a closed connection then).
    bool Open(const std::string& path, SqliteOpen mode);
    // Error() keeps telling what went wrong last.
    void Close();
    bool IsOpen() const { return m_db != nullptr; }

    // Runs statements that return no rows; false with Error() set.
    bool Execute(const char* sql);
    // How long a statement waits for another connection's lock before failing as busy.
    void SetBusyTimeout(int ms);

    // Keeps the connection's current error; false, for returning at once.
    bool Fail();
    // Keeps an error seen earlier, over what later calls left.
    void KeepError(SqliteError error) { m_error = std::move(error); }
    const SqliteError& Error() const { return m_error; }
    sqlite3* Handle() const { return m_db; }

private:
    sqlite3* m_db = nullptr;
    SqliteError m_error;
};

enum class StepResult {
    Row,
    Done,
    Failed, // the connection's Error() tells why
};

// A prepared statement of a connection, reused with Reset.
class CSqliteStatement {
public:
    CSqliteStatement() = default;
    ~CSqliteStatement();
    CSqliteStatement(CSqliteStatement&& other) noexcept;
    CSqliteStatement& operator=(CSqliteStatement&& other) noexcept;
    CSqliteStatement(const CSqliteStatement&) = delete;
    CSqliteStatement& operator=(const CSqliteStatement&) = delete;

    // False with the connection's Error() set when the text is not a valid statement.
    bool Prepare(CSqliteDb& db, const char* sql);
    bool IsPrepared() const { return m_statement != nullptr; }

    // Parameters are numbered from 1; texts and blobs are copied. A parameter that cannot be
    // bound (no such number, too big) returns false with the connection's Error() set, and the
    // statement then refuses to run until Reset: it never runs with a value missing.
    bool BindInt(int index, std::int64_t value);
    bool BindText(int index, std::string_view utf8);
    bool BindBlob(int index, std::string_view bytes);
    // By name (":name"); a name the statement does not use is left alone.
    bool BindNamedInt(const char* name, std::int64_t value);
    bool BindNamedText(const char* name, std::string_view utf8);
    bool BindNamedBlob(const char* name, std::string_view bytes);

    // Failed, without running, after a failed bind.
    StepResult Step();
    // Ready to run again, with every parameter unbound.
    void Reset();

    // Columns are numbered from 0; a text or blob column as bytes, valid until the next step.
    std::int64_t ColumnInt(int index) const;
    std::string_view ColumnBytes(int index) const;

private:
    // 0 when the statement has no such parameter.
    int ParameterIndex(const char* name) const;
    bool Bound(int index, int result);

    CSqliteDb* m_db = nullptr;
    sqlite3_stmt* m_statement = nullptr;
    bool m_bindFailed = false;
};
