/*
 * Lets a test compare the whole log text with expected lines built from one known stamp, because
 * zone and clock are set up before the sandbox.
 */
#pragma once

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "config/Log.h"
#include "config/Settings.h"
#include "support/FakeClock.h"
#include "support/SettingsSandbox.h"
#include "support/TimeZoneScope.h"

// The log of a settings sandbox, written at a fixed moment: 5 March 2026 07:08:09 UTC.
constexpr std::int64_t kMoment = 1772694489;
constexpr const char* kStamp = "05 March 2026 - 07:08:09";

class LogFixture : public ::testing::Test {
protected:
    // The leading :: reaches the global function; without it this wrapper would call itself
    // endlessly.
    static void SetLogLevel(int level) { ::SetLogLevel(level); }
    std::string LogText() const { return ReadFileText(m_sandbox.LogPath()); }
    static std::string Line(const std::string& message) {
        return std::string(kStamp) + " : " + message + "\n";
    }

    TimeZoneScope m_zone{"UTC"};
    FakeClock m_clock{kMoment, 250};
    SettingsSandbox m_sandbox;
};
