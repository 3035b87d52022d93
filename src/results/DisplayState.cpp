#include "results/DisplayState.h"

#include "config/Log.h"
#include "config/Settings.h"

#include <algorithm>

namespace {

// More items than this and the oldest kPurgeCount go before the next one is added.
constexpr int kMaxItems = 5000;
constexpr int kPurgeCount = 3000;
// A list item is never higher than this many pixels.
constexpr int kMaxItemHeight = 255;

constexpr int STATUS_TIME_CORRECTION = 1;

} // namespace

CDisplayState::CDisplayState(CDisplayStateHost& host, CDelayedDisplay& delayed)
    : m_host(host), m_delayed(delayed) {}

CDisplayState::~CDisplayState() = default;

void CDisplayState::SetListLayout(int lines, int listAreaHeight) {
    // A configuration never holds fewer than one row; this keeps the divisions below defined.
    m_lines = std::max(1, lines);
    m_listAreaHeight = listAreaHeight;
    m_host.ListChanged();
}

int CDisplayState::ItemHeight() const {
    return std::clamp(m_listAreaHeight / m_lines, 0, kMaxItemHeight);
}

void CDisplayState::SwitchToResults() {
    if (m_infoMode != INFO_RESULTS) {
        SetInfoMode(INFO_RESULTS);
        m_host.SelectInformationChoice(INFO_RESULTS);
    }
}

void CDisplayState::HandleTagList(std::unique_ptr<TagList> tags, int status) {
    if (!tags) {
        return;
    }
    SwitchToResults();
    if (status == STATUS_TIME_CORRECTION) {
        WriteLog(100, "Runner Time correction result");
        const int corrected = m_results.FindCorrection(*tags);
        if (corrected >= 0) {
            m_results.Replace(corrected, std::move(tags));
            m_host.ListChanged();
            SetListPosition(LogIfMoved::No);
            return;
        }
    }
    if (m_results.FindDuplicate(*tags) >= 0) {
        WriteLog(100, "Duplicate result found");
        return;
    }
    WriteLog(100, "Handling new result");
    AddTagList(std::move(tags));
}

int CDisplayState::AddTagList(std::unique_ptr<TagList> tags) {
    WriteLog(75, "Adding result. Before adding result, we had %d items in list", m_results.Count());
    if (m_results.Count() > kMaxItems) {
        WriteLog(25, "Purge resultList window content");
        m_results.DropOldest(kPurgeCount);
        WriteLog(25, "Purge resultList window content done");
    }
    m_results.Append(std::move(tags));
    const int top = m_results.Count() - m_lines;
    if (top >= 0 && !m_host.IsAltHeldOverWindow()) {
        m_results.SetTopIndex(top);
    }
    if (m_infoMode == INFO_RESULTS) {
        m_host.ShowList(true);
    }
    m_host.ListChanged();
    return 1;
}

void CDisplayState::SetListPosition(LogIfMoved log) {
    if (m_results.Empty()) {
        return;
    }
    // With fewer items than rows the list shows them from the first one.
    const int newestTop = m_results.Count() - m_lines;
    const int top = std::max(0, newestTop);
    const int shown = m_results.TopIndex();
    if (shown == top) {
        return;
    }
    if (log == LogIfMoved::Yes) {
        const char* format =
            newestTop >= 0
                ? "List was not set at bottom. %d items in list, %d lines, first index displayed was %d"
                : "List was not set at first. %d items in list, %d lines, first index displayed was %d";
        WriteLog(75, format, m_results.Count(), m_lines, shown);
    }
    m_results.SetTopIndex(top);
    m_host.ListChanged();
}

void CDisplayState::ScrollList(int rows) {
    const int last = std::max(0, m_results.Count() - m_lines);
    const int top = std::clamp(m_results.TopIndex() + rows, 0, last);
    if (top != m_results.TopIndex()) {
        m_results.SetTopIndex(top);
        m_host.ListChanged();
    }
}

void CDisplayState::ClearList() {
    m_results.Clear();
    m_host.ShowList(false);
    m_host.ListChanged();
    m_host.Repaint(Erase::Yes);
}

void CDisplayState::OnEndOfListTimer() {
    if (ProgramSettings().Values().displayAlwaysEndOfList && !m_host.IsAltHeldOverWindow()) {
        SetListPosition(LogIfMoved::Yes);
    }
}

void CDisplayState::OnSettingsTimer() {
    RereadLiveSettings();
}

void CDisplayState::SetInfoMode(int mode) {
    if (mode < INFO_RESULTS || mode == m_infoMode) {
        return;
    }
    m_infoMode = mode;
    if (mode == INFO_RESULTS) {
        if (!m_results.Empty()) {
            m_host.ShowList(true);
        }
        m_host.StopRefreshTimer();
    } else {
        m_host.ShowList(false);
        m_host.StartRefreshTimer();
    }
    // The screen the previous mode painted must not stay visible behind an empty list.
    m_host.Repaint(Erase::Yes);
}

void CDisplayState::OnInfoLine(std::string_view line) {
    if (line.starts_with("NFO:8")) {
        // Only five characters are compared, so "NFO:80" counts too; the text starts after the
        // sixth character.
        CChrono now;
        now.SetNow();
        m_raceInformation.Set(line.size() > 6 ? line.substr(6) : std::string_view(), now);
        m_host.RefillInformationChoices();
    } else if (line.starts_with("NFO:30")) {
        WriteLog(100, "Sprintel information : %.*s", static_cast<int>(line.size()), line.data());
    }
}

CDelayedDisplay::Release CDisplayState::ReleaseToList() {
    return [this](std::unique_ptr<TagList> tags, int status) { HandleTagList(std::move(tags), status); };
}

void CDisplayState::FlushDelayedResults(int mode) {
    m_delayed.FlushDelayedResults(mode, ReleaseToList());
}

void CDisplayState::SetDisplayDelay(int ms) {
    m_delayed.SetDisplayDelay(ms, ReleaseToList());
}
