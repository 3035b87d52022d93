// A thin wrapper over SQLite's connections and statements, with its errors kept.
#include "record/Sqlite.h"

#include <utility>

#include <sqlite3.h>

CSqliteDb::~CSqliteDb() {
    Close();
}

bool CSqliteDb::Open(const std::string& path, SqliteOpen mode) {
    Close();
    const int flags =
        (mode == SqliteOpen::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) |
        SQLITE_OPEN_NOMUTEX;
    const int result = sqlite3_open_v2(path.c_str(), &m_db, flags, nullptr);
    if (m_db != nullptr) {
        sqlite3_extended_result_codes(m_db, 1);
    }
    if (result != SQLITE_OK) {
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

bool CSqliteDb::Execute(const char* sql) {
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        return Fail();
    }
    return true;
}

void CSqliteDb::SetBusyTimeout(int ms) {
    sqlite3_busy_timeout(m_db, ms);
}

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

CSqliteStatement::CSqliteStatement(CSqliteStatement&& other) noexcept
    : m_db(std::exchange(other.m_db, nullptr)), m_statement(std::exchange(other.m_statement, nullptr)) {}

CSqliteStatement& CSqliteStatement::operator=(CSqliteStatement&& other) noexcept {
    if (this != &other) {
        sqlite3_finalize(m_statement);
        m_db = std::exchange(other.m_db, nullptr);
        m_statement = std::exchange(other.m_statement, nullptr);
    }
    return *this;
}

bool CSqliteStatement::Prepare(CSqliteDb& db, const char* sql) {
    sqlite3_finalize(m_statement);
    m_statement = nullptr;
    m_db = &db;
    if (sqlite3_prepare_v2(db.Handle(), sql, -1, &m_statement, nullptr) != SQLITE_OK) {
        return db.Fail();
    }
    return true;
}

void CSqliteStatement::BindInt(int index, std::int64_t value) {
    sqlite3_bind_int64(m_statement, index, value);
}

void CSqliteStatement::BindText(int index, std::string_view utf8) {
    sqlite3_bind_text64(m_statement, index, utf8.data(), utf8.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

void CSqliteStatement::BindBlob(int index, std::string_view bytes) {
    // A zero-length blob still binds as a blob, not as null: the pointer must not be null.
    sqlite3_bind_blob64(m_statement, index, bytes.empty() ? "" : bytes.data(), bytes.size(),
                        SQLITE_TRANSIENT);
}

void CSqliteStatement::BindNamedInt(const char* name, std::int64_t value) {
    if (const int index = ParameterIndex(name)) {
        BindInt(index, value);
    }
}

void CSqliteStatement::BindNamedText(const char* name, std::string_view utf8) {
    if (const int index = ParameterIndex(name)) {
        BindText(index, utf8);
    }
}

void CSqliteStatement::BindNamedBlob(const char* name, std::string_view bytes) {
    if (const int index = ParameterIndex(name)) {
        BindBlob(index, bytes);
    }
}

int CSqliteStatement::ParameterIndex(const char* name) const {
    return sqlite3_bind_parameter_index(m_statement, name);
}

StepResult CSqliteStatement::Step() {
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
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
}

std::int64_t CSqliteStatement::ColumnInt(int index) const {
    return sqlite3_column_int64(m_statement, index);
}

std::string_view CSqliteStatement::ColumnBytes(int index) const {
    const void* data = sqlite3_column_blob(m_statement, index);
    const int size = sqlite3_column_bytes(m_statement, index);
    return data == nullptr ? std::string_view()
                           : std::string_view(static_cast<const char*>(data), static_cast<std::size_t>(size));
}
