#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/Observers.h"
#include "intake/ReceivedLine.h"
#include "intake/TagList.h"
#include "results/DelayedDisplay.h"
#include "results/DisplayHost.h"
#include "results/InfoModes.h"
#include "results/LinkWatch.h"
#include "results/ListLock.h"
#include "results/RaceInfo.h"
#include "results/ResultList.h"
#include "results/SampleLines.h"
#include "results/SilentDisplayHost.h"
#include "results/SpecialList.h"

class CProgramSettings;
class CRaceFilters;

// What a display state reads and uses without owning it: the application object's parts, or a
// test's own.
struct CDisplayStateParts {
    CProgramSettings& settings;
    CRaceFilters& filters;
    CDelayedDisplay& delayed;
};

enum class LogIfMoved {
    No,
    Yes,
};

// What the display window holds and decides: the result list and its first visible item, the
// information mode, the special list and the race list, and what every received line, timer tick
// and user command does to them. The Qt window owns one, forwards its events to it and paints
// from its accessors; everything it must do in return goes through the host, the window that
// shows it now (none: nothing is shown, Alt is never held).
// Threads: the user-interface thread alone.
class CDisplayState {
public:
    // The parts outlive the state.
    explicit CDisplayState(const CDisplayStateParts& parts);
    // Shown in this window for its whole life.
    CDisplayState(CDisplayStateHost& host, const CDisplayStateParts& parts);
    CDisplayState(const CDisplayState&) = delete;
    CDisplayState& operator=(const CDisplayState&) = delete;

    // --- Received lines ---

    // A result line, a podium line, a special list or a "CLR" line.
    void OnResultLine(std::string_view line);
    // An information line ("NFO..."): "NFO:8" brings the race list, "NFO:30" is logged.
    void OnInfoLine(std::string_view line);
    // Lines received together, in their order, each taken as OnResultLine or OnInfoLine takes it
    // (the same decisions and log lines), with one list redraw at the end and the Alt question
    // asked at most once: the lines of a batch arrive at the same moment.
    void OnReceivedLines(std::span<const ReceivedLine> lines);

    // --- The link to the timing software ---

    // A connection state (CONNECTION_*). Every received line is contact too.
    void OnConnectionState(int state);
    // The silence after which a connected link counts as silent (Global.StaleMinutes).
    void SetSilenceMinutes(int minutes);
    // Every 1000 ms: a link without lines turns silent in time.
    void OnLinkTimer();
    CLinkStatus LinkStatus() const { return m_link.Status(); }

    // --- The result list ---

    // Rows of the applied display configuration.
    void SetLines(int lines);
    // Drops a duplicate, lets a time correction replace its line, appends anything else.
    void HandleTagList(std::unique_ptr<TagList> tags, int status);
    // Appends an item (nullptr makes a blank row) and scrolls to the newest rows. Always 1.
    int AddTagList(std::unique_ptr<TagList> tags);
    void SetListPosition(LogIfMoved log);
    // Scrolling by hand (the mouse wheel): positive rows move towards the newest items.
    void ScrollList(int rows);
    // Empties the list and the special list (the display settings dialog and the tray menu).
    void ClearList();
    // ClearList and the sponsor image released ("CLR" lines, closing the window, exit).
    void ReleaseDisplayContent();
    // Appends the next line of the sample file, for trying a layout.
    void AddDummyResult();
    // The folder of "Brevane-Samples.txt"; the program folder unless set.
    void SetSampleFolder(std::string folder);

    // --- Timers ---

    // Every 1000 ms: back to the newest rows unless the user holds the list with Alt.
    void OnEndOfListTimer();
    // Every 5000 ms: "LogLevel" and "BDisplayAlwaysEndOfList" read again from the settings file.
    void OnSettingsTimer();
    // The main frame's 50 ms timer calls FlushDelayedResults(FLUSH_DUE).
    void FlushDelayedResults(int mode);
    void SetDisplayDelay(int ms);
    int DisplayDelay() const;

    // --- Information modes and special lists ---

    // INFO_RESULTS shows the list; every other mode hides it and runs the refresh timer.
    void SetInfoMode(int mode);
    // Every 250 ms while an information screen shows (the window's refresh timer): a chosen race
    // that is gone, shown as "no race" since, gives way to all races.
    void OnRefreshTimer();
    // A line starting "[STAYERS]", "[PODIUM]" or "[PODIUM+]".
    void HandleSpecialList(std::string_view line);
    // A decoded "POD:n" line fills row n of a podium block at the top of the list.
    void HandlePodiumLine(std::unique_ptr<TagList> tags, std::string_view kind);

    // --- The operator's remote ---

    // Shows the mode as the dialog's Information list does, and selects it there. False for a
    // mode the list does not offer (a race that is not in the race list).
    bool ChooseInfoMode(int mode);
    // While held, new results join the list but leave the chosen screen up; released, the list
    // comes back at once if results arrived meanwhile. The window shows nothing of it.
    void SetHold(bool held);
    bool Held() const { return m_held; }
    // A line of text drawn over every screen for `seconds` (1 to kMaxMessageSeconds) from now on
    // the clock's ticks; an empty text takes the message away. Windows-1252, at most
    // kMaxMessageBytes.
    static constexpr int kMaxMessageSeconds = 3600;
    static constexpr size_t kMaxMessageBytes = 120;
    void ShowMessage(std::string_view text, int seconds);
    // The message shown now; empty when none.
    const std::string& Message() const { return m_message; }
    // How long the message still shows; 0 without one.
    std::int64_t MessageRemainingMs() const;

    // The spectators' page's address, for the QR code of the screens that show it; empty while
    // the web display is off.
    void SetSpectatorAddress(std::string address);
    const std::string& SpectatorAddress() const { return m_spectatorAddress; }

    // --- What the painters read ---

    int Lines() const { return m_lines; }
    const CResultList& Results() const { return m_results; }
    int InfoMode() const { return m_infoMode; }
    const CSpecialList& SpecialList() const { return m_specialList; }
    const CRaceInformation& RaceInformation() const { return m_raceInformation; }
    // The filters the lines go through; the display settings dialog edits them in place.
    CRaceFilters& Filters() const { return m_parts.filters; }
    // How many times the content was released: other drawings of the state drop their sponsor
    // picture when this changes, as the window does.
    int SponsorReleases() const { return m_sponsorReleases; }

    // --- Who shows it and who hears of it ---

    // The window that shows the state from now on, until the subscription goes.
    [[nodiscard]] CSubscription ShowIn(CDisplayStateHost& window);
    // Other drawings of the state (the web pages) and other readers of it (the results feed) hear
    // of every change that makes the window repaint.
    [[nodiscard]] CSubscription ObserveChanges(std::function<void()> observer);
    // Every change of the result list's items, as it is made.
    [[nodiscard]] CSubscription ObserveListChanges(std::function<void(const CListChange&)> observer);
    // Every result that enters the list from the line stream, new or as a time correction, once
    // the list has decided (duplicates are not told); status is the one ParseResultLine gave.
    // Dummy results and podium lines are not results of the stream. It must return at once.
    using ListedObserver = std::function<void(const TagList& tags, int status)>;
    [[nodiscard]] CSubscription ObserveListedResults(ListedObserver observer);

private:
    // What a batch of lines defers to its end.
    struct Batch {
        bool listChanged = false;
        std::optional<bool> altHeld;
    };

    void ListChanged();
    bool IsAltHeldOverWindow();
    // Passes every request on to the window and tells the observers of those that change the
    // picture.
    class CObservedHost : public CDisplayStateHost {
    public:
        void Repaint(Erase erase) override;
        void ListChanged() override;
        void ShowList(bool visible) override;
        void StartRefreshTimer() override;
        void StopRefreshTimer() override;
        void SelectInformationChoice(int value) override;
        void RefillInformationChoices() override;
        void ReleaseSponsorImage() override;
        void ShowWarning(std::string_view text) override;
        bool IsAltHeldOverWindow() const override;
        void LinkStatusChanged() override;

        // Tells the observers alone.
        void Changed() const;

        CObservers<> observers;
        // The window's place: a subscription that outlives the state finds it gone.
        std::shared_ptr<CDisplayStateHost*> window;

    private:
        CDisplayStateHost& Window() const { return **window; }
    };

    void SwitchToResults();
    void TellListed(const TagList& tags, int status);
    CDelayedDisplay::Release ReleaseToList();
    void StartPodiumBlock();
    // Under the list lock: the newest rows shown; false when they were shown already.
    bool MoveToNewest(LogIfMoved log);
    // Tells the host when the link's status is no longer the one it was told last.
    void ReportLink();
    // Takes the message away once its time is over (the link timer's tick).
    void ExpireMessage();

    CSilentDisplayHost m_noWindow;
    CObservedHost m_host;
    CDisplayStateParts m_parts;
    CObservers<const TagList&, int> m_listedObservers;
    // Brackets every change of the list and of its position, so that another holder of a lock of
    // that name never sees the list half changed.
    CResourceMutex m_listLock{kListLockName, true};
    CResultList m_results;
    int m_lines = 5;
    int m_infoMode = INFO_RESULTS;
    CSpecialList m_specialList;
    CRaceInformation m_raceInformation;
    CSampleLines m_samples;
    CLinkWatch m_link;
    CLinkStatus m_reportedLink = m_link.Status();
    int m_sponsorReleases = 0;
    bool m_held = false;
    // A result arrived while held: releasing brings the list back.
    bool m_heldBack = false;
    std::string m_message;
    std::int64_t m_messageEndMs = 0;
    std::string m_spectatorAddress;
    // Set while OnReceivedLines runs.
    std::optional<Batch> m_batch;
};
