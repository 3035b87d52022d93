// Section "Record" of the settings file: whether the day's record is kept, and for how long.
#include "config/RecordSettings.h"

#include "config/IniStore.h"

namespace {

constexpr const char* kRecord = "Record";
constexpr const char* kEnabled = "Enabled";
constexpr const char* kKeepDays = "KeepDays";

} // namespace

RecordSettings ReadRecordSettings() {
    const RecordSettings defaults;
    RecordSettings settings;
    settings.enabled = ReadIniBool(kRecord, kEnabled, defaults.enabled);
    settings.keepDays = ReadIniInt(kRecord, kKeepDays, defaults.keepDays);
    CIniBatch batch;
    batch.WriteBool(kRecord, kEnabled, settings.enabled);
    batch.WriteInt(kRecord, kKeepDays, settings.keepDays);
    WriteIniBatch(batch);
    return settings;
}
