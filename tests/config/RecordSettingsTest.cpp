// Section "Record" read with its defaults and written back.
#include "config/RecordSettings.h"

#include <gtest/gtest.h>

#include "support/SettingsSandbox.h"

namespace {

// Reads the section from files in different states and checks both the values returned and the
// file afterwards, since reading also writes the settings back.
TEST(RecordSettingsTest, ReadsEnabledAndKeepDaysAndWritesThemBack) {
    struct Case {
        const char* name;
        const char* file;
        bool enabled;
        int keepDays;
        const char* written;
    };
    // Missing keys are added with their defaults and empty ones filled in where they stand. A
    // boolean is rewritten as a digit: "non" reads as false and is stored as 0.
    const Case cases[] = {
        {"a file without the section", "", true, 30, "[Record]\nEnabled=1\nKeepDays=30\n"},
        {"values of the operator's", "[Record]\nEnabled=non\nKeepDays=7\n", false, 7,
         "[Record]\nEnabled=0\nKeepDays=7\n"},
        {"empty values read as the defaults", "[Record]\nEnabled=\nKeepDays=\n", true, 30,
         "[Record]\nEnabled=1\nKeepDays=30\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new sandbox per case keeps one case's file out of the next.
        SettingsSandbox sandbox;
        WriteFileText(sandbox.IniPath(), c.file);
        const RecordSettings settings = ReadRecordSettings();
        EXPECT_EQ(settings.enabled, c.enabled);
        EXPECT_EQ(settings.keepDays, c.keepDays);
        EXPECT_EQ(ReadFileText(sandbox.IniPath()), c.written);
    }
}

} // namespace
