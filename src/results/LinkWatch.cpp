// Whether the results shown are current: the link to the timing software live, silent or lost.
#include "results/LinkWatch.h"

#include <algorithm>
#include <cstdio>

#include "base/Chrono.h"
#include "base/Clock.h"
#include "base/Language.h"
#include "intake/WindowMessages.h"

namespace {

constexpr TextPair kLost{"aucun contact avec le logiciel de chronom\xE9trage depuis %s",
                         "no contact with the timing software since %s"};
constexpr TextPair kSilent{"aucune ligne du logiciel de chronom\xE9trage depuis %s",
                           "no line from the timing software since %s"};

} // namespace

CLinkWatch::CLinkWatch() {
    NoteContact();
}

void CLinkWatch::NoteContact() {
    // The wall clock time is for display; silence is measured on the monotonic clock, so setting
    // the computer's clock cannot make a link look silent.
    m_contactSeconds = WallClockNow().seconds;
    m_contactTickMs = MonotonicMs();
}

void CLinkWatch::OnConnectionState(int state) {
    const bool connected = state == CONNECTION_CONNECTED;
    // Reconnection attempts report again and again that there is no link; only a change is contact.
    if (connected != m_connected) {
        m_connected = connected;
        NoteContact();
    }
}

// The connection flag is left alone: a line received while disconnected moves the time shown, but
// the status stays Lost.
void CLinkWatch::OnLine() {
    NoteContact();
}

void CLinkWatch::SetSilenceMinutes(int minutes) {
    // Widened before multiplying, so a large setting cannot overflow an int; 0 or less counts as 1
    // minute, or 60000 ms.
    m_silenceMs = std::int64_t{std::max(minutes, 1)} * 60 * 1000;
}

CLinkStatus CLinkWatch::Status() const {
    if (!m_connected) {
        return {LinkFreshness::Lost, m_contactSeconds};
    }
    if (MonotonicMs() - m_contactTickMs > m_silenceMs) {
        return {LinkFreshness::Silent, m_contactSeconds};
    }
    return {};
}

std::string LinkStatusText(const CLinkStatus& status) {
    if (status.freshness == LinkFreshness::Live) {
        return {};
    }
    const std::string pattern(Tr(status.freshness == LinkFreshness::Lost ? kLost : kSilent));
    // Digits only: no names, so the words do not matter.
    const std::string time = CChrono::FormatLocalTime(status.since, "%H:%M:%S", TimeWords::English);
    char text[160];
    std::snprintf(text, sizeof text, pattern.c_str(), time.c_str());
    return text;
}
