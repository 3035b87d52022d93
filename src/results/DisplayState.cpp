// What the display window holds and decides, and what each received line and tick does to it.
#include "results/DisplayState.h"

#include <algorithm>

#include "base/Clock.h"
#include "config/FileLocations.h"
#include "config/Log.h"
#include "config/Settings.h"
#include "intake/LineKinds.h"
#include "intake/RaceFilters.h"
#include "intake/ResultParser.h"
#include "results/ResultStatus.h"

CDisplayState::CDisplayState(const CDisplayStateParts& parts)
    : m_parts(parts), m_samples(GetProgramFolder()) {
    // The place starts at the silent host and is never null, so Window() can be called with no
    // window attached. ShowIn changes only the pointer stored in it.
    m_host.window = std::make_shared<CDisplayStateHost*>(&m_noWindow);
}

CDisplayState::CDisplayState(CDisplayStateHost& host, const CDisplayStateParts& parts)
    : CDisplayState(parts) {
    *m_host.window = &host;
}

void CDisplayState::OnResultLine(std::string_view line) {
    // Contact is noted before the line is looked at, so a line dropped further down for its status
    // still keeps the link live.
    m_link.OnLine();
    ReportLink();
    const LineKind lineKind = ClassifyLine(line);
    // Special lists and clears act at once and never pass through the delay queue; results already
    // queued stay there.
    if (lineKind == LineKind::SpecialList || lineKind == LineKind::PodiumPlusList) {
        HandleSpecialList(line);
        return;
    }
    if (lineKind == LineKind::Clear) {
        ReleaseDisplayContent();
        return;
    }
    auto tags = std::make_unique<TagList>();
    std::string kind;
    // Fills both tags and kind. Kind is tested before status, so a podium line goes through
    // whatever status it was given.
    const int status = ParseResultLine(&m_parts.filters, line, tags.get(), kind);
    // Podium lines are shown at once, whatever the display delay.
    if (kind.starts_with("POD")) {
        HandlePodiumLine(std::move(tags), kind);
    } else if (!IsDisplayableStatus(status)) {
        return;
    } else if (m_parts.delayed.DisplayDelay() == 0) {
        HandleTagList(std::move(tags), status);
    } else {
        // The status travels with the tags because HandleTagList needs it at release to tell a
        // time correction. The duplicate check waits until then too.
        m_parts.delayed.QueueDelayedResult(std::move(tags), status);
    }
}

void CDisplayState::OnInfoLine(std::string_view line) {
    m_link.OnLine();
    ReportLink();
    if (line.starts_with("NFO:8")) {
        // Only five characters are compared, so "NFO:80" counts too; the text starts after the
        // sixth character.
        m_raceInformation.Set(line.size() > 6 ? line.substr(6) : std::string_view(), CChrono::Now());
        // Told only after the new list is stored, because this call also reaches the observers,
        // who may read the races at once.
        m_host.RefillInformationChoices();
    } else if (line.starts_with("NFO:30")) {
        // A string_view need not end in a zero byte, so the length is passed to the format.
        WriteLog(100, "Sprintel information : %.*s", static_cast<int>(line.size()), line.data());
    }
}

void CDisplayState::OnReceivedLines(std::span<const ReceivedLine> lines) {
    // A batch that arrives while one runs (a message box's event loop) joins it.
    const bool outermost = !m_batch;
    if (outermost) {
        m_batch = Batch{};
    }
    for (const ReceivedLine& line : lines) {
        if (line.message == WM_INFO_LINE) {
            OnInfoLine(line.text);
        } else {
            OnResultLine(line.text);
        }
    }
    if (!outermost) {
        return;
    }
    // The flag is copied and the batch closed before the host is told, so lines that arrive during
    // that call start a batch of their own. Forty new results thus cause one ListChanged on the
    // host.
    const bool changed = m_batch->listChanged;
    m_batch.reset();
    if (changed) {
        m_host.ListChanged();
    }
}

void CDisplayState::ListChanged() {
    if (m_batch) {
        m_batch->listChanged = true;
    } else {
        m_host.ListChanged();
    }
}

bool CDisplayState::IsAltHeldOverWindow() {
    if (!m_batch) {
        return m_host.IsAltHeldOverWindow();
    }
    // An empty optional means the question was not asked yet; a stored false is an answer and is
    // reused until the batch ends.
    if (!m_batch->altHeld) {
        m_batch->altHeld = m_host.IsAltHeldOverWindow();
    }
    return *m_batch->altHeld;
}

void CDisplayState::SetLines(int lines) {
    // A configuration never holds fewer than one row; the list is kept at its end by this count.
    m_lines = std::max(1, lines);
    ListChanged();
}

void CDisplayState::OnEndOfListTimer() {
    // The setting is tested first, so the host is asked about Alt only when the list is to be kept
    // at its end.
    if (m_parts.settings.Values().displayAlwaysEndOfList && !IsAltHeldOverWindow()) {
        SetListPosition(LogIfMoved::Yes);
    }
}

void CDisplayState::OnSettingsTimer() {
    m_parts.settings.RereadLiveSettings();
}

// The callback holds a bare this. That works because CDelayedDisplay uses it only during the call
// and does not store it. Released results go straight to HandleTagList, so they are not queued
// again.
CDelayedDisplay::Release CDisplayState::ReleaseToList() {
    return [this](std::unique_ptr<TagList> tags, int status) { HandleTagList(std::move(tags), status); };
}

void CDisplayState::FlushDelayedResults(int mode) {
    m_parts.delayed.FlushDelayedResults(mode, ReleaseToList());
}

// Going from 5000 to 2000 makes a result that arrived 3 seconds ago due at the next FLUSH_DUE;
// going to 0 hands over everything queued before this returns.
void CDisplayState::SetDisplayDelay(int ms) {
    m_parts.delayed.SetDisplayDelay(ms, ReleaseToList());
}

int CDisplayState::DisplayDelay() const {
    return m_parts.delayed.DisplayDelay();
}

void CDisplayState::SetInfoMode(int mode) {
    if (mode < INFO_RESULTS || mode == m_infoMode) {
        return;
    }
    // Set before the host calls below, since observers told by them read the mode.
    m_infoMode = mode;
    if (mode == INFO_DATE_TIME) {
        // The date shown in the user's words brings the log's month names along.
        SetLogMonthNames(TimeWords::User);
    }
    if (mode == INFO_RESULTS) {
        // An empty list stays hidden here; AddTagList shows it when the first item arrives.
        if (!m_results.Empty()) {
            m_host.ShowList(true);
        }
        m_host.StopRefreshTimer();
    } else {
        m_host.ShowList(false);
        m_host.StartRefreshTimer();
    }
    // The screen of the previous mode must not stay visible behind an empty list.
    m_host.Repaint(Erase::Yes);
}

void CDisplayState::OnRefreshTimer() {
    if (m_infoMode >= INFO_RACE_BASE && !m_raceInformation.Race(m_infoMode - INFO_RACE_BASE)) {
        // Assigned directly instead of through SetInfoMode: the list is already hidden and the
        // refresh timer already runs.
        m_infoMode = INFO_ALL_RACES;
        // The window repaints on this tick anyway; the other readers of the state are told.
        m_host.Changed();
    }
}

void CDisplayState::SwitchToResults() {
    if (m_held) {
        // Once set, the note stays until the hold ends, even if the results screen is chosen in
        // between. A result that arrives while the results already show sets nothing.
        m_heldBack = m_heldBack || m_infoMode != INFO_RESULTS;
        return;
    }
    if (m_infoMode != INFO_RESULTS) {
        SetInfoMode(INFO_RESULTS);
        m_host.SelectInformationChoice(INFO_RESULTS);
    }
}

void CDisplayState::OnConnectionState(int state) {
    m_link.OnConnectionState(state);
    ReportLink();
}

void CDisplayState::SetSilenceMinutes(int minutes) {
    m_link.SetSilenceMinutes(minutes);
    ReportLink();
}

void CDisplayState::OnLinkTimer() {
    // Silence is the absence of events, so only a regular check can notice it. Messages expire on
    // the same tick and may stay up to about a second too long.
    ReportLink();
    ExpireMessage();
}

bool CDisplayState::ChooseInfoMode(int mode) {
    const int races = static_cast<int>(m_raceInformation.Races().size());
    // With three races, INFO_RACE_BASE to INFO_RACE_BASE + 2 are offered and + 3 is refused.
    // SetInfoMode itself has no such upper limit.
    const bool offered = mode == INFO_RESULTS || mode == INFO_DATE_TIME || mode == INFO_PODIUM ||
                         mode == INFO_ALL_RACES || (mode >= INFO_RACE_BASE && mode - INFO_RACE_BASE < races);
    if (!offered) {
        return false;
    }
    SetInfoMode(mode);
    m_host.SelectInformationChoice(mode);
    return true;
}

void CDisplayState::SetHold(bool held) {
    if (held == m_held) {
        return;
    }
    m_held = held;
    m_host.Changed();
    // m_held is already false here, otherwise SwitchToResults would only note the result again.
    // The exchange clears the note, so the next hold starts without it.
    if (!held && std::exchange(m_heldBack, false)) {
        SwitchToResults();
    }
}

void CDisplayState::ShowMessage(std::string_view text, int seconds) {
    m_message = std::string(text.substr(0, kMaxMessageBytes));
    // 0 seconds becomes 1 and 5000 becomes 3600. The end is kept on the monotonic clock, so
    // setting the system time does not move it.
    m_messageEndMs = MonotonicMs() + 1000LL * std::clamp(seconds, 1, kMaxMessageSeconds);
    m_host.Repaint(Erase::No);
}

std::int64_t CDisplayState::MessageRemainingMs() const {
    // Between the end time and the tick that clears the text, the difference is negative and is
    // reported as 0.
    return m_message.empty() ? 0 : std::max<std::int64_t>(0, m_messageEndMs - MonotonicMs());
}

void CDisplayState::SetSpectatorAddress(std::string address) {
    if (address != m_spectatorAddress) {
        m_spectatorAddress = std::move(address);
        m_host.Repaint(Erase::No);
    }
}

void CDisplayState::ExpireMessage() {
    if (!m_message.empty() && MonotonicMs() >= m_messageEndMs) {
        m_message.clear();
        m_host.Repaint(Erase::No);
    }
}

void CDisplayState::ReportLink() {
    const CLinkStatus status = m_link.Status();
    if (status != m_reportedLink) {
        // Stored before the host is told, so a call back into ReportLink does not report the same
        // change twice.
        m_reportedLink = status;
        m_host.LinkStatusChanged();
    }
}

CSubscription CDisplayState::ShowIn(CDisplayStateHost& window) {
    *m_host.window = &window;
    // Ending the subscription detaches the window only if it is still the one shown: after A, then
    // B, ending A's leaves B in place. The weak pointer makes it do nothing once the state is
    // destroyed.
    return CSubscription([place = std::weak_ptr<CDisplayStateHost*>(m_host.window), shown = &window,
                          none = static_cast<CDisplayStateHost*>(&m_noWindow)] {
        const std::shared_ptr<CDisplayStateHost*> current = place.lock();
        if (current && *current == shown) {
            *current = none;
        }
    });
}

CSubscription CDisplayState::ObserveChanges(std::function<void()> observer) {
    return m_host.observers.Add(std::move(observer));
}

CSubscription CDisplayState::ObserveListChanges(std::function<void(const CListChange&)> observer) {
    return m_results.ObserveChanges(std::move(observer));
}

CSubscription CDisplayState::ObserveListedResults(ListedObserver observer) {
    return m_listedObservers.Add(std::move(observer));
}

void CDisplayState::CObservedHost::Changed() const {
    observers.Tell();
}

void CDisplayState::CObservedHost::Repaint(Erase erase) {
    // The window is served first and the observers after it; the other forwarding methods that
    // tell observers keep this order.
    Window().Repaint(erase);
    Changed();
}

void CDisplayState::CObservedHost::ListChanged() {
    Window().ListChanged();
    Changed();
}

void CDisplayState::CObservedHost::ShowList(bool visible) {
    Window().ShowList(visible);
    Changed();
}

// The timers, the dialog selection and the warning leave the picture as it is, so they are passed
// on without telling the observers.
void CDisplayState::CObservedHost::StartRefreshTimer() {
    Window().StartRefreshTimer();
}

void CDisplayState::CObservedHost::StopRefreshTimer() {
    Window().StopRefreshTimer();
}

void CDisplayState::CObservedHost::SelectInformationChoice(int value) {
    Window().SelectInformationChoice(value);
}

// The race list changed: the race screens show it.
void CDisplayState::CObservedHost::RefillInformationChoices() {
    Window().RefillInformationChoices();
    Changed();
}

void CDisplayState::CObservedHost::ReleaseSponsorImage() {
    Window().ReleaseSponsorImage();
    Changed();
}

void CDisplayState::CObservedHost::ShowWarning(std::string_view text) {
    Window().ShowWarning(text);
}

bool CDisplayState::CObservedHost::IsAltHeldOverWindow() const {
    return Window().IsAltHeldOverWindow();
}

void CDisplayState::CObservedHost::LinkStatusChanged() {
    Window().LinkStatusChanged();
    Changed();
}
