#pragma once

#include <string>
#include <string_view>

#include "record/Sqlite.h"

// Why recording stands still. Lines keep reaching the display whatever the record does.
enum class RecordPause {
    None,
    Locked,   // another program holds the database
    Damaged,  // the file is no database, or a damaged one, and could not be set aside
    ReadOnly, // the file or its folder cannot be written
    DiskFull,
    Failed, // any other failure to open or write
};

struct RecordStatus {
    RecordPause pause = RecordPause::None;
    std::string file;   // the day file concerned
    std::string detail; // what SQLite or the system said

    bool operator==(const RecordStatus&) const = default;
};

// Why a database call failed, as a pause.
RecordPause ClassifyRecordError(const SqliteError& error);

// A short English text for the log: "the database is locked by another program".
std::string_view RecordPauseText(RecordPause pause);
