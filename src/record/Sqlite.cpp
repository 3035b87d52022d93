// A thin wrapper over SQLite's connections and statements, with its errors kept.
#include "record/Sqlite.h"

#include <utility>

#include <sqlite3.h>

CSqliteDb::~CSqliteDb() {
    Close();
}

// Reopening is allowed: an earlier connection is closed first. The error left by an earlier call
// is cleared only when the new open succeeds.
bool CSqliteDb::Open(const std::string& path, SqliteOpen mode) {
    Close();
    // With SQLITE_OPEN_NOMUTEX SQLite does no locking of its own for this connection, so the
    // one-thread rule of the header has to be kept by the callers.
    const int flags =
        (mode == SqliteOpen::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) |
        SQLITE_OPEN_NOMUTEX;
    const int result = sqlite3_open_v2(path.c_str(), &m_db, flags, nullptr);
    // SQLite usually hands out a connection even when opening fails, and the reason is read from
    // it.
    if (m_db != nullptr) {
        sqlite3_extended_result_codes(m_db, 1);
    }
    if (result != SQLITE_OK) {
        // This has to come before Close, because the code and the message are read from the
        // connection that Close releases.
        Fail();
        if (m_error.code == SQLITE_OK) {
            m_error = {result, 0, sqlite3_errstr(result)}; // no connection to ask
        }
        Close();
        return false;
    }
    m_error = {};
    return true;
}

void CSqliteDb::Close() {
    if (m_db != nullptr) {
        // Statements are finalised by their owners first; v2 lets a late one go with them.
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

// The text may hold several statements separated by semicolons. They run in order and stop at the
// first failure; what the earlier ones did stays unless the text or the caller opened a
// transaction.
bool CSqliteDb::Execute(const char* sql) {
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        return Fail();
    }
    return true;
}

void CSqliteDb::SetBusyTimeout(int ms) {
    sqlite3_busy_timeout(m_db, ms);
}

// The values are copied at once, since the next call on the connection may replace them and SQLite
// owns the message's memory. Without a connection the kept error stays as it was.
bool CSqliteDb::Fail() {
    if (m_db == nullptr) {
        return false;
    }
    m_error = {sqlite3_extended_errcode(m_db), sqlite3_system_errno(m_db), sqlite3_errmsg(m_db)};
    return false;
}

CSqliteStatement::~CSqliteStatement() {
    sqlite3_finalize(m_statement);
}

// The source is left without a statement, so only one of the two objects finalises it.
CSqliteStatement::CSqliteStatement(CSqliteStatement&& other) noexcept
    : m_db(std::exchange(other.m_db, nullptr)), m_statement(std::exchange(other.m_statement, nullptr)),
      m_bindFailed(std::exchange(other.m_bindFailed, false)) {}

CSqliteStatement& CSqliteStatement::operator=(CSqliteStatement&& other) noexcept {
    if (this != &other) {
        sqlite3_finalize(m_statement);
        m_db = std::exchange(other.m_db, nullptr);
        m_statement = std::exchange(other.m_statement, nullptr);
        m_bindFailed = std::exchange(other.m_bindFailed, false);
    }
    return *this;
}

// Any earlier statement is finalised first. The address of `db` is kept for later errors, so the
// connection object must stay in place while the statement is in use. Only the first statement of
// the text is compiled.
bool CSqliteStatement::Prepare(CSqliteDb& db, const char* sql) {
    sqlite3_finalize(m_statement);
    m_statement = nullptr;
    m_bindFailed = false;
    m_db = &db;
    if (sqlite3_prepare_v2(db.Handle(), sql, -1, &m_statement, nullptr) != SQLITE_OK) {
        return db.Fail();
    }
    return true;
}

bool CSqliteStatement::BindInt(int index, std::int64_t value) {
    return Bound(index, sqlite3_bind_int64(m_statement, index, value));
}

bool CSqliteStatement::BindText(int index, std::string_view utf8) {
    return Bound(index, sqlite3_bind_text64(m_statement, index, utf8.data(), utf8.size(), SQLITE_TRANSIENT,
                                            SQLITE_UTF8));
}

bool CSqliteStatement::BindBlob(int index, std::string_view bytes) {
    // A zero-length blob still binds as a blob, not as null: the pointer must not be null.
    return Bound(index, sqlite3_bind_blob64(m_statement, index, bytes.empty() ? "" : bytes.data(),
                                            bytes.size(), SQLITE_TRANSIENT));
}

// An unknown name has index 0 and counts as success, so one set of values can be offered to
// statements that use different parts of it.
bool CSqliteStatement::BindNamedInt(const char* name, std::int64_t value) {
    const int index = ParameterIndex(name);
    return index == 0 || BindInt(index, value);
}

bool CSqliteStatement::BindNamedText(const char* name, std::string_view utf8) {
    const int index = ParameterIndex(name);
    return index == 0 || BindText(index, utf8);
}

bool CSqliteStatement::BindNamedBlob(const char* name, std::string_view bytes) {
    const int index = ParameterIndex(name);
    return index == 0 || BindBlob(index, bytes);
}

bool CSqliteStatement::Bound(int index, int result) {
    if (result == SQLITE_OK) {
        return true;
    }
    // The first failure is the one to tell; the statement stays refused until Reset.
    if (!m_bindFailed) {
        m_bindFailed = true;
        m_db->KeepError(
            {result, 0, "cannot bind parameter " + std::to_string(index) + ": " + sqlite3_errstr(result)});
    }
    return false;
}

int CSqliteStatement::ParameterIndex(const char* name) const {
    return sqlite3_bind_parameter_index(m_statement, name);
}

StepResult CSqliteStatement::Step() {
    // SQLite is not called here, so the error kept by Bound is still there for the caller to read.
    if (m_bindFailed) {
        return StepResult::Failed;
    }
    const int result = sqlite3_step(m_statement);
    if (result == SQLITE_ROW) {
        return StepResult::Row;
    }
    if (result == SQLITE_DONE) {
        return StepResult::Done;
    }
    m_db->Fail();
    return StepResult::Failed;
}

void CSqliteStatement::Reset() {
    // What sqlite3_reset returns is the last step's outcome, which Step has told already.
    sqlite3_reset(m_statement);
    // sqlite3_reset alone keeps the bound values; without this call the next run could reuse a
    // value from the last one.
    sqlite3_clear_bindings(m_statement);
    m_bindFailed = false;
}

std::int64_t CSqliteStatement::ColumnInt(int index) const {
    return sqlite3_column_int64(m_statement, index);
}

std::string_view CSqliteStatement::ColumnBytes(int index) const {
    // The pointer is asked for before the size, the order SQLite advises. It is null for a null
    // column and for a zero-length blob, so both come out as an empty view.
    const void* data = sqlite3_column_blob(m_statement, index);
    const int size = sqlite3_column_bytes(m_statement, index);
    return data == nullptr ? std::string_view()
                           : std::string_view(static_cast<const char*>(data), static_cast<std::size_t>(size));
}
