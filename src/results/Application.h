#pragma once

#include "config/Settings.h"
#include "intake/ConnectionClient.h"
#include "intake/RaceFilters.h"
#include "results/DelayedDisplay.h"
#include "results/DisplayState.h"

// What one run of the program holds from start to end: the settings, the race filters, the
// display delay and the connection to the timing software. The Qt application class owns one and hands its
// parts to what needs them; tests build the parts they need on their own. Threads: the user-interface thread,
// except the settings and the connection (their classes say how).
class CApplication {
public:
    CApplication() = default;
    CApplication(const CApplication&) = delete;
    CApplication& operator=(const CApplication&) = delete;

    // The settings part of start-up (CProgramSettings::RunSettingsStartup), filling the filters.
    void ReadSettingsAtStartup();

    CProgramSettings& Settings() { return m_settings; }
    const CProgramSettings& Settings() const { return m_settings; }
    CRaceFilters& Filters() { return m_filters; }
    CDelayedDisplay& Delayed() { return m_delayed; }
    CConnectionClient& Connection() { return m_connection; }
    // For the display state the main frame makes.
    CDisplayStateParts DisplayStateParts() { return {m_settings, m_filters, m_delayed}; }

private:
    CProgramSettings m_settings;
    CRaceFilters m_filters;
    CDelayedDisplay m_delayed;
    // After the settings it reads: its thread stops before they go.
    CConnectionClient m_connection{m_settings};
};
