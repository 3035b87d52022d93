#pragma once

#include <string>
#include <vector>

#include <sqlite3.h>

using RecordRows = std::vector<std::vector<std::string>>;

// The rows of a query on a day file of the record, read with SQLite's own interface, every
// column as text (numbers in decimal, null as empty); no rows when the file cannot be read.
inline RecordRows QueryRecord(const std::string& path, const char* sql) {
    RecordRows rows;
    sqlite3* db = nullptr;
    sqlite3_stmt* query = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, sql, -1, &query, nullptr) == SQLITE_OK) {
        while (sqlite3_step(query) == SQLITE_ROW) {
            std::vector<std::string>& row = rows.emplace_back();
            for (int column = 0; column < sqlite3_column_count(query); ++column) {
                const auto* bytes = static_cast<const char*>(sqlite3_column_blob(query, column));
                row.emplace_back(bytes ? bytes : "",
                                 static_cast<size_t>(sqlite3_column_bytes(query, column)));
            }
        }
    }
    sqlite3_finalize(query);
    sqlite3_close(db);
    return rows;
}
