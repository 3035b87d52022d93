// The result list operations of CDisplayState.
#include <algorithm>

#include "config/Log.h"
#include "intake/LineKinds.h"
#include "intake/ResultParser.h"
#include "results/DisplayState.h"
#include "results/ListLock.h"
#include "results/ResultStatus.h"

namespace {

// More items than this and the oldest kPurgeCount go before the next one is added, so the purge
// runs at most once every 3000 additions.
constexpr int kMaxItems = 5000;
// Less than kMaxItems, so a purge keeps the newest rows: at 5001 items the drop leaves 2001, and
// the append that follows makes 2002.
constexpr int kPurgeCount = 3000;

} // namespace

// The switch to the results comes before the duplicate check, so a repeated line goes through it
// too, although it adds nothing to the list.
void CDisplayState::HandleTagList(std::unique_ptr<TagList> tags, int status) {
    if (!tags) {
        return;
    }
    SwitchToResults();
    // A correction that matches no listed line falls through: it is checked as a duplicate and, if
    // it is not one, added like a new result.
    if (status == STATUS_TIME_CORRECTION) {
        WriteLog(100, "Runner Time correction result");
        const int corrected = m_results.FindCorrection(*tags);
        if (corrected >= 0) {
            // The observer has to be told first, because the move on the next line leaves tags
            // empty.
            TellListed(*tags, status);
            m_results.Replace(corrected, std::move(tags));
            ListChanged();
            SetListPosition(LogIfMoved::No);
            return;
        }
    }
    if (m_results.FindDuplicate(*tags) >= 0) {
        WriteLog(100, "Duplicate result found");
        return;
    }
    WriteLog(100, "Handling new result");
    TellListed(*tags, status);
    AddTagList(std::move(tags));
}

void CDisplayState::TellListed(const TagList& tags, int status) {
    m_listedObservers.Tell(tags, status);
}

int CDisplayState::AddTagList(std::unique_ptr<TagList> tags) {
    WriteLog(75, "Adding result. Before adding result, we had %d items in list", m_results.Count());
    {
        const CResourceLock lock(m_listLock, kListLockTimeoutMs);
        if (m_results.Count() > kMaxItems) {
            WriteLog(25, "Purge resultList window content");
            m_results.DropOldest(kPurgeCount);
            WriteLog(25, "Purge resultList window content done");
        }
        m_results.Append(std::move(tags));
        const int top = m_results.Count() - m_lines;
        if (top >= 0 && !IsAltHeldOverWindow()) {
            m_results.SetTopIndex(top);
        }
    }
    // The window and the other readers are told once the lock is given back.
    if (m_infoMode == INFO_RESULTS) {
        m_host.ShowList(true);
    }
    ListChanged();
    return 1;
}

void CDisplayState::SetListPosition(LogIfMoved log) {
    if (MoveToNewest(log)) {
        ListChanged();
    }
}

bool CDisplayState::MoveToNewest(LogIfMoved log) {
    const CResourceLock lock(m_listLock, kListLockTimeoutMs);
    if (m_results.Empty()) {
        return false;
    }
    // With fewer items than rows the list shows them from the first one.
    const int newestTop = m_results.Count() - m_lines;
    const int top = m_results.NewestTop(m_lines);
    const int shown = m_results.TopIndex();
    if (shown == top) {
        return false;
    }
    if (log == LogIfMoved::Yes) {
        const char* format =
            newestTop >= 0
                ? "List was not set at bottom. %d items in list, %d lines, first index displayed was %d"
                : "List was not set at first. %d items in list, %d lines, first index displayed was %d";
        WriteLog(75, format, m_results.Count(), m_lines, shown);
    }
    m_results.SetTopIndex(top);
    return true;
}

void CDisplayState::ScrollList(int rows) {
    // With 20 items, 5 rows and the top at 13, scrolling by 4 asks for 17 and gets 15, the newest
    // position.
    const int top = std::clamp(m_results.TopIndex() + rows, 0, m_results.NewestTop(m_lines));
    if (top != m_results.TopIndex()) {
        m_results.SetTopIndex(top);
        ListChanged();
    }
}

// The list window is hidden here; AddTagList shows it again with the next item if the mode is
// INFO_RESULTS.
void CDisplayState::ClearList() {
    m_results.Clear();
    m_host.ShowList(false);
    ListChanged();
    m_specialList.EmptySlots();
    m_host.Repaint(Erase::Yes);
}

void CDisplayState::ReleaseDisplayContent() {
    ClearList();
    ++m_sponsorReleases;
    m_host.ReleaseSponsorImage();
}

void CDisplayState::SetSampleFolder(std::string folder) {
    m_samples.SetFolder(std::move(folder));
}

void CDisplayState::AddDummyResult() {
    const std::optional<std::string> sample =
        m_samples.Take([this](std::string_view message) { m_host.ShowWarning(message); });
    if (!sample) {
        return;
    }
    // A "CLR" sample clears the screen as the feed's would, so a sample file can start over.
    if (ClassifyLine(*sample) == LineKind::Clear) {
        ReleaseDisplayContent();
        return;
    }
    auto tags = std::make_unique<TagList>();
    std::string kind;
    // Samples skip the race filters and the duplicate check; their status is not looked at.
    ParseResultLine(nullptr, *sample, tags.get(), kind);
    // The mode must be set before the item is added, since AddTagList shows the list only in
    // INFO_RESULTS.
    SetInfoMode(INFO_RESULTS);
    m_host.SelectInformationChoice(INFO_RESULTS);
    AddTagList(std::move(tags));
}
