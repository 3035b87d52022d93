// The record's day files named by the local date, and only the old ones removed.
#include "record/RecordFiles.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/TempFolder.h"
#include "support/TimeZoneScope.h"

namespace {

// The order in which a directory is listed is unspecified, so the names are sorted before they can
// be compared.
std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(RecordFilesTest, NamesADayFileByTheLocalDate) {
    // New York is four hours behind UTC in June, so 02:00 on the 14th is 22:00 on the 13th there.
    // Without a fixed zone the day would depend on the machine.
    TimeZoneScope zone("America/New_York");
    // 14 June 2025, 02:00 UTC: still the 13th in New York.
    EXPECT_EQ(RecordDay(1749866400), "2025-06-13");
    EXPECT_EQ(RecordFilePath("/data/records", "2025-06-13"), "/data/records/Brevane-2025-06-13.db");
}

TEST(RecordFilesTest, RemovesOnlyDayFilesOlderThanTheDaysKept) {
    // Beside real day files stand names that must stay: 30 February is no date, one file has
    // another extension and one another prefix.
    const std::vector<std::string> present = {
        "Brevane-2025-06-14.db",
        "Brevane-2025-05-15.db",
        "Brevane-2025-05-14.db",
        "Brevane-2025-05-14.db-wal",
        "Brevane-2025-05-14.db-shm",
        "Brevane-2024-12-31.db",
        "Brevane-2025-02-30.db",
        "Brevane-2025-01-01.txt",
        "notes-2025-01-01.db",
        "Brevane-2025-01-01.db.damaged-20250101-101500",
        "Brevane-2025-01-01.db.damaged-20250101-101500-wal",
        "Brevane-2025-06-14.db.damaged-20250614-080000",
    };
    // The removed names are those the function returns, in sorted order. The -wal and -shm files
    // of a day file are not among them, though they go too; the journal of a damaged file is
    // named.
    struct Case {
        const char* name;
        int keepDays;
        std::vector<std::string> removed;
    };
    // Counted back from 14 June, 15 May is exactly 30 days and stays, while 14 May is 31 and goes.
    // With one day kept, 15 May goes as well.
    const Case cases[] = {
        // A file set aside as damaged ages with its day, its journal with it.
        {"30 days: the 31st day back goes",
         30,
         {"Brevane-2024-12-31.db", "Brevane-2025-01-01.db.damaged-20250101-101500",
          "Brevane-2025-01-01.db.damaged-20250101-101500-wal", "Brevane-2025-05-14.db"}},
        {"one day: only today and yesterday stay",
         1,
         {"Brevane-2024-12-31.db", "Brevane-2025-01-01.db.damaged-20250101-101500",
          "Brevane-2025-01-01.db.damaged-20250101-101500-wal", "Brevane-2025-05-14.db",
          "Brevane-2025-05-15.db"}},
        {"0 keeps everything", 0, {}},
        {"a negative count keeps everything", -3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        for (const std::string& name : present) {
            // The content is no database, so the choice can rest on the name alone.
            WriteFileText(folder.File(name), "x");
        }
        // Today is passed in as text, so the result does not depend on the clock.
        std::vector<std::string> removed = RemoveOldRecordFiles(folder.Path(), c.keepDays, "2025-06-14");
        std::sort(removed.begin(), removed.end());
        EXPECT_EQ(removed, c.removed);
        std::vector<std::string> expected;
        for (const std::string& name : present) {
            // A prefix match takes the journals along: "Brevane-2025-05-14.db" also covers its
            // -wal and -shm, but "Brevane-2025-01-01.txt" matches no removed name.
            const bool gone = std::any_of(c.removed.begin(), c.removed.end(),
                                          [&](const std::string& old) { return name.starts_with(old); });
            if (!gone) {
                expected.push_back(name);
            }
        }
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(Names(folder.Path()), expected) << "journals go with their file, nothing else goes";
    }
}

} // namespace
