// Special lists and podium lines of CDisplayState.
#include "base/Numbers.h"
#include "config/Log.h"
#include "results/DisplayState.h"

namespace {

// The place n of a kind "POD:n"; false when none can be read or it is negative.
bool ReadPlace(std::string_view kind, int& place) {
    std::string_view number = kind.substr(kind.find(':') + 1);
    return ReadLeadingInt(number, place) && place >= 0;
}

} // namespace

void CDisplayState::HandleSpecialList(std::string_view line) {
    m_specialList.Take(line, m_parts.filters);
    SetInfoMode(INFO_PODIUM);
    m_host.SelectInformationChoice(INFO_PODIUM);
    m_host.Repaint(Erase::No);
}

void CDisplayState::StartPodiumBlock() {
    m_results.Clear();
    ListChanged();
    WriteLog(100, "Clearing list due to POD:0 result");
    // The podium takes the first Lines - 1 rows; its lines replace these blanks one by one.
    for (int row = 0; row < m_lines - 1; ++row) {
        AddTagList(nullptr);
    }
}

void CDisplayState::HandlePodiumLine(std::unique_ptr<TagList> tags, std::string_view kind) {
    if (kind == "POD:0") {
        StartPodiumBlock();
    }
    WriteLog(100, "Dealing with POD: result: [%.*s]", static_cast<int>(kind.size()), kind.data());
    int place = 0;
    // Places beyond the podium rows are dropped without a message.
    if (!ReadPlace(kind, place) || place + 2 > m_lines) {
        return;
    }
    if (place < m_results.Count()) {
        m_results.Replace(place, std::move(tags));
    } else if (place == m_results.Count()) {
        m_results.Append(std::move(tags));
    } else {
        return;
    }
    ListChanged();
}
