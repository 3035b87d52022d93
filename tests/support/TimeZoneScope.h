#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "support/EnvironmentScope.h"

// Runs one test in a chosen time zone ("UTC", "Europe/Paris") and restores the previous one.
class TimeZoneScope {
public:
    explicit TimeZoneScope(const char* zone) {
        if (const char* previous = std::getenv("TZ")) {
            m_previous = previous;
        }
        SetEnvironment("TZ", zone);
        ::tzset();
    }
    ~TimeZoneScope() {
        SetEnvironment("TZ", m_previous);
        ::tzset();
    }
    TimeZoneScope(const TimeZoneScope&) = delete;
    TimeZoneScope& operator=(const TimeZoneScope&) = delete;

private:
    std::optional<std::string> m_previous;
};
