#pragma once

#include <functional>
#include <string>

// The program-wide settings values. They hold their start values before the settings file is
// read; the same values are the defaults for keys the file lacks.
struct SettingsValues {
    std::string host = "localhost";
    int port = 7931;
    int reconnectSeconds = 10;
    int timeoutConnectSeconds = 2;
    int logLevel = 0;
    bool displayAlwaysEndOfList = true;
    bool displaySexColorBackground = true;
    int reducedHandleHeight = 30;
    bool useLastReducedPosition = false;
    bool topMostWhenReduced = false;
    bool discardUnfilteredRaces = false;
};

// The one process-wide copy. The connection thread reads it while the user-interface thread
// changes it, so it is read as a copy and changed under a lock.
class CProgramSettings {
public:
    SettingsValues Values() const;
    void Update(const std::function<void(SettingsValues&)>& change);
    int LogLevel() const;
    // Back to the start values (tests).
    void Reset();
};

CProgramSettings& ProgramSettings();
