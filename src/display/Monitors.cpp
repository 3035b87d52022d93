// The monitors as the windowing layer lists them, mirrored screens left out.
#include "display/Monitors.h"

#include <algorithm>

// Holds the list of screens that monitor numbers refer to, filled from the provider on demand.
// m_built, not the list's size, tells whether it is filled, so an empty result also counts as
// built. Changing the provider leaves a built list as it is until CreateListOfMonitors or
// ClearListOfMonitors runs.
void CMonitorList::SetScreenProvider(std::shared_ptr<const IScreenProvider> provider) {
    m_provider = std::move(provider);
}

void CMonitorList::CreateListOfMonitors() {
    ClearListOfMonitors();
    if (m_provider) {
        for (MonitorElement& screen : m_provider->ListScreens()) {
            const bool mirrorsFirst = !m_monitors.empty() &&
                                      m_monitors.front().m_rect.left == screen.m_rect.left &&
                                      m_monitors.front().m_rect.top == screen.m_rect.top;
            if (!mirrorsFirst) {
                m_monitors.push_back(std::move(screen));
            }
        }
    }
    // Set even when no provider or screen was found, so later lookups do not ask again.
    m_built = true;
}

void CMonitorList::ClearListOfMonitors() {
    m_monitors.clear();
    m_built = false;
}

std::optional<MonitorElement> CMonitorList::GetMonitorByNumber(int number) {
    if (!m_built) {
        CreateListOfMonitors();
    }
    if (number < 1 || static_cast<size_t>(number) > m_monitors.size()) {
        return std::nullopt;
    }
    return m_monitors[static_cast<size_t>(number) - 1];
}

bool CMonitorList::HasSeveralMonitors() {
    return WithTemporaryList(&CMonitorList::HoldsSeveral);
}

Rect CMonitorList::GetMonitorsBounds() {
    return WithTemporaryList(&CMonitorList::Bounds);
}

// Leaves the list as built or unbuilt as it was found. A mere question therefore does not fix the
// numbering, and the next GetMonitorByNumber still reads the current screens.
template <typename Answer> Answer CMonitorList::WithTemporaryList(Answer (CMonitorList::*question)() const) {
    if (m_built) {
        return (this->*question)();
    }
    CreateListOfMonitors();
    Answer answer = (this->*question)();
    ClearListOfMonitors();
    return answer;
}

bool CMonitorList::HoldsSeveral() const {
    return m_monitors.size() > 1;
}

Rect CMonitorList::Bounds() const {
    // Growing from the default rectangle keeps the origin inside: a lone monitor spanning 1920 to
    // 3840 gives bounds from 0 to 3840.
    Rect bounds;
    for (const MonitorElement& monitor : m_monitors) {
        bounds.left = std::min(bounds.left, monitor.m_rect.left);
        bounds.top = std::min(bounds.top, monitor.m_rect.top);
        bounds.right = std::max(bounds.right, monitor.m_rect.right);
        bounds.bottom = std::max(bounds.bottom, monitor.m_rect.bottom);
    }
    return bounds;
}

CMonitorList& ProgramMonitors() {
    static CMonitorList list;
    return list;
}
