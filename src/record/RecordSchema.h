#pragma once

#include "record/Sqlite.h"

// The tables of a day file (RecordDatabase.h tells what they hold) and their versions, which the
// file's user_version names: 1 the first tables (files of the earlier program leave it at 0),
// 2 adds result_names, the full-text index of the names. A file of an earlier version is brought
// to the current one step by step, in one transaction.

constexpr int kRecordSchemaVersion = 2;

enum class RecordSchemaOutcome {
    Ready,   // the file has the current tables, made or brought up to date now or before
    Foreign, // the file holds tables that are not the record's, or of a later version: never written
    Failed,  // the database could not be read or written; its Error() tells why
};

// Makes the tables of a new file, or brings an earlier version's to the current one. A foreign
// file is left exactly as it was, with Error() telling what did not match.
RecordSchemaOutcome PrepareRecordSchema(CSqliteDb& db);
