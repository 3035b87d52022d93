// Section "Relay" read with its defaults and written back.
#include "config/RelaySettings.h"

#include <gtest/gtest.h>

#include "support/SettingsSandbox.h"

namespace {

// Checks when the relay counts as on, and what the read leaves in the file, since it writes the
// section back.
TEST(RelaySettingsTest, ReadsUrlTokenAndEnabledAndWritesThemBack) {
    struct Case {
        const char* name;
        const char* file;
        bool on;
        const char* written;
    };
    // On needs both the flag and an address. With "oui" and no address it is off, yet the file
    // gets Enabled=1, so the flag itself is kept. Keys already there stay in place, and missing
    // ones follow in the order Url, Token, Enabled.
    const Case cases[] = {
        {"a file without the section is off", "", false, "[Relay]\nUrl=\nToken=\nEnabled=0\n"},
        {"on with an address", "[Relay]\nEnabled=1\nUrl=https://relay.example/pub\nToken=s3cret\n", true,
         "[Relay]\nEnabled=1\nUrl=https://relay.example/pub\nToken=s3cret\n"},
        {"on without an address stays off", "[Relay]\nEnabled=oui\n", false,
         "[Relay]\nEnabled=1\nUrl=\nToken=\n"},
        {"an address alone does not turn it on", "[Relay]\nUrl=http://127.0.0.1/pub\n", false,
         "[Relay]\nUrl=http://127.0.0.1/pub\nToken=\nEnabled=0\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsSandbox sandbox;
        WriteFileText(sandbox.IniPath(), c.file);
        EXPECT_EQ(ReadRelaySettings().On(), c.on);
        EXPECT_EQ(ReadFileText(sandbox.IniPath()), c.written);
    }
}

} // namespace
