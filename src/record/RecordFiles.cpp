// The record's day files: their folder and names, and the removal of old ones.
#include "record/RecordFiles.h"

#include <chrono>
#include <optional>

#include "base/Chrono.h"
#include "base/Clock.h"
#include "base/Numbers.h"
#include "config/FileLocations.h"
#include "platform/Files.h"

namespace {

// Changing one of these leaves files with the earlier name unrecognised, and the clean-up then
// passes them over.
constexpr std::string_view kPrefix = "Brevane-";
constexpr std::string_view kSuffix = ".db";
constexpr std::string_view kDamagedSuffix = ".db.damaged-";
// What SQLite keeps beside a database in WAL mode.
constexpr std::string_view kJournalSuffixes[] = {"-wal", "-shm"};

// "YYYY-MM-DD" as a day count; none for anything else.
std::optional<std::chrono::sys_days> ReadDay(std::string_view day) {
    if (day.size() != 10 || day[4] != '-' || day[7] != '-') {
        return std::nullopt;
    }
    const auto year = ReadDigitsOnly(day.substr(0, 4), 4);
    const auto month = ReadDigitsOnly(day.substr(5, 2), 2);
    const auto date = ReadDigitsOnly(day.substr(8, 2), 2);
    if (!year || !month || !date) {
        return std::nullopt;
    }
    const std::chrono::year_month_day ymd{std::chrono::year(static_cast<int>(*year)),
                                          std::chrono::month(static_cast<unsigned>(*month)),
                                          std::chrono::day(static_cast<unsigned>(*date))};
    if (!ymd.ok()) {
        return std::nullopt;
    }
    return std::chrono::sys_days(ymd);
}

// The day of a day file's name, or of one set aside as damaged (and its journal), which ages with
// its day; none when the name is neither.
std::optional<std::chrono::sys_days> DayOfFileName(std::string_view name) {
    constexpr std::size_t kDayLength = 10;
    // The length check also keeps the substr below within the name.
    if (!name.starts_with(kPrefix) || name.size() < kPrefix.size() + kDayLength) {
        return std::nullopt;
    }
    name.remove_prefix(kPrefix.size());
    const std::string_view rest = name.substr(kDayLength);
    // The "-wal" and "-shm" files of a day file do not match here; they go together with their
    // database.
    if (rest != kSuffix && !rest.starts_with(kDamagedSuffix)) {
        return std::nullopt;
    }
    return ReadDay(name.substr(0, kDayLength));
}

} // namespace

std::string RecordFolder() {
    return GetDataFolder() + "/records";
}

std::string RecordDay(std::int64_t moment) {
    return CChrono::FormatLocalTime(moment, "%Y-%m-%d", TimeWords::English);
}

std::string RecordFilePath(const std::string& folder, std::string_view day) {
    std::string path = folder + "/";
    path += kPrefix;
    path += day;
    path += kSuffix;
    return path;
}

std::string TodaysRecordFile() {
    return RecordFilePath(RecordFolder(), RecordDay(WallClockNow().seconds));
}

std::vector<std::string> RemoveOldRecordFiles(const std::string& folder, int keepDays,
                                              std::string_view today) {
    std::vector<std::string> removed;
    const auto now = ReadDay(today);
    // An unreadable today removes nothing, as no age could be worked out.
    if (keepDays <= 0 || !now) {
        return removed;
    }
    for (const std::string& name : FolderEntries(folder)) {
        const auto day = DayOfFileName(name);
        // With keepDays 3 and today 2024-05-10, the file of 05-07 is 3 days old and stays, that of
        // 05-06 is removed.
        if (!day || (*now - *day).count() <= keepDays) {
            continue;
        }
        const std::string path = folder + "/" + name;
        // Journals go first: once the database is gone, no later run would find them by name. They
        // may not exist, so the outcome is not looked at.
        for (const std::string_view suffix : kJournalSuffixes) {
            RemoveFile(path + std::string(suffix));
        }
        if (RemoveFile(path)) {
            removed.push_back(name);
        }
    }
    return removed;
}
