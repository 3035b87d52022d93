#pragma once

#include "intake/TagList.h"
#include "results/DelayedDisplay.h"
#include "results/DisplayHost.h"
#include "results/InfoModes.h"
#include "results/RaceInfo.h"
#include "results/ResultList.h"

#include <memory>
#include <string>
#include <string_view>

enum class LogIfMoved {
    No,
    Yes,
};

// What the display window holds and decides: the result list and its first visible item, the
// information mode, the special list and the race list, and what every received line, timer tick
// and user command does to them. The Qt window owns one, forwards its events to it and paints
// from its accessors; everything it must do in return goes through the host.
// Runs on the user-interface thread.
class CDisplayState {
public:
    // The delayed display is program-wide; tests give each state a queue of its own.
    explicit CDisplayState(CDisplayStateHost& host, CDelayedDisplay& delayed = DelayedDisplay());
    ~CDisplayState();
    CDisplayState(const CDisplayState&) = delete;
    CDisplayState& operator=(const CDisplayState&) = delete;

    // --- Events, commands and timers ---

    // One information line ("NFO..."): "NFO:8" brings the race list, "NFO:30" is logged.
    void OnInfoLine(std::string_view line);

    // Rows of the applied display configuration and the height of the list area in pixels.
    void SetListLayout(int lines, int listAreaHeight);

    // Drops a duplicate, lets a time correction replace its line, appends anything else.
    void HandleTagList(std::unique_ptr<TagList> tags, int status);
    // Appends an item (nullptr makes a blank row) and scrolls to the newest rows. Always 1.
    int AddTagList(std::unique_ptr<TagList> tags);
    void SetListPosition(LogIfMoved log);
    // Scrolling by hand (the mouse wheel): positive rows move towards the newest items.
    void ScrollList(int rows);
    void ClearList();

    // Every 1000 ms: back to the newest rows unless the user holds the list with Alt.
    void OnEndOfListTimer();
    // Every 5000 ms: "LogLevel" and "BDisplayAlwaysEndOfList" read again from the settings file.
    void OnSettingsTimer();

    void SetInfoMode(int mode);

    // The main frame's 50 ms timer calls FlushDelayedResults(FLUSH_DUE).
    void FlushDelayedResults(int mode);
    void SetDisplayDelay(int ms);

    // --- What the painters read ---

    int Lines() const { return m_lines; }
    // List area height / Lines, within 0..255.
    int ItemHeight() const;
    const CResultList& Results() const { return m_results; }
    int InfoMode() const { return m_infoMode; }
    const CRaceInformation& RaceInformation() const { return m_raceInformation; }

private:
    void SwitchToResults();
    CDelayedDisplay::Release ReleaseToList();

    CDisplayStateHost& m_host;
    CDelayedDisplay& m_delayed;
    CResultList m_results;
    int m_lines = 5;
    int m_listAreaHeight = 0;
    int m_infoMode = INFO_RESULTS;
    CRaceInformation m_raceInformation;
};
