#pragma once

// Section "Record" of the settings file: whether every received line and result is kept in a
// database of the day, and for how many days those files are kept.
struct RecordSettings {
    bool enabled = true;
    // Day files older than this many days are removed at start-up; 0 or less keeps them all.
    int keepDays = 30;
};

// Reads Enabled and KeepDays with their defaults and writes both back, as start-up does with the
// other sections. Call after SetIniPath.
RecordSettings ReadRecordSettings();
