#pragma once

#include "intake/TagList.h"
#include "results/DisplayHost.h"
#include "results/InfoModes.h"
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
    explicit CDisplayState(CDisplayStateHost& host);
    ~CDisplayState();
    CDisplayState(const CDisplayState&) = delete;
    CDisplayState& operator=(const CDisplayState&) = delete;

    // --- Events, commands and timers ---

    // Rows of the applied display configuration and the height of the list area in pixels.
    void SetListLayout(int lines, int listAreaHeight);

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

    // --- What the painters read ---

    int Lines() const { return m_lines; }
    // List area height / Lines, within 0..255.
    int ItemHeight() const;
    const CResultList& Results() const { return m_results; }
    int InfoMode() const { return m_infoMode; }

private:
    void SwitchToResults();

    CDisplayStateHost& m_host;
    CResultList m_results;
    int m_lines = 5;
    int m_listAreaHeight = 0;
    int m_infoMode = INFO_RESULTS;
};
