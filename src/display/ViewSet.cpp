// The views the web pages show: which layout and size each draws, when its file is read again,
// its sponsor pictures and how often it is due.
#include "display/ViewSet.h"

#include <algorithm>

#include "base/Clock.h"
#include "display/FontFace.h"
#include "results/DisplayState.h"
#include "results/InfoModes.h"

namespace {

// The window's list position, unless a line count or a configuration of its own asks for the
// newest rows.
CViewStyle StyleOf(const CViewRequest& request) {
    // Asking for 5 lines without a configuration still uses the window's layout but lists the
    // newest rows.
    const bool asWindow = request.config.empty() && request.lines == 0;
    return {asWindow ? ViewList::AsWindow : ViewList::NewestRows, request.lines, request.background,
            request.place};
}

} // namespace

CViewSet::CView::CView(const CViewRequest& request, int id, const std::string& flagFolder)
    : m_request(request), m_id(id), m_drawing(request.width, request.height, StyleOf(request), flagFolder) {}

CViewSet::CViewSet(ITextMetrics& metrics, const IFontCatalogue& fonts, std::string configFolder, int maxViews,
                   std::string flagFolder)
    : m_metrics(metrics), m_fonts(fonts), m_configFolder(std::move(configFolder)), m_maxViews(maxViews),
      m_flagFolder(std::move(flagFolder)) {}

// A request equal to an existing view's has room even when the set is full, because For will share
// that view.
bool CViewSet::HasRoomFor(const CViewRequest& request) const {
    return static_cast<int>(m_views.size()) < m_maxViews ||
           std::any_of(m_views.begin(), m_views.end(),
                       [&](const auto& view) { return view->m_request == request; });
}

// The limit on views is not tested here, so ask HasRoomFor before calling this with a new request.
CViewSet::CView& CViewSet::For(const CViewRequest& request) {
    const auto found = std::find_if(m_views.begin(), m_views.end(),
                                    [&](const auto& view) { return view->m_request == request; });
    if (found != m_views.end()) {
        return **found;
    }
    // Each view is allocated on its own, so references and pointers to it stay valid while the
    // vector grows, until Remove destroys it. Ids count up, so a new view does not take over the
    // id of a removed one.
    return *m_views.emplace_back(std::make_unique<CView>(request, ++m_lastId, m_flagFolder));
}

CViewSet::CView* CViewSet::Find(int id) {
    const auto found =
        std::find_if(m_views.begin(), m_views.end(), [&](const auto& view) { return view->m_id == id; });
    return found == m_views.end() ? nullptr : found->get();
}

void CViewSet::Remove(int id) {
    std::erase_if(m_views, [&](const auto& view) { return view->m_id == id; });
}

void CViewSet::TakeConfig(CView& view, const CWindowShown& window, std::int64_t nowMs) {
    if (view.AsWindow()) {
        view.m_drawing.SetConfig(window.config);
        return;
    }
    // A view not drawn yet skips the wait, since it needs its layout for the first paint.
    if (view.m_drawn && nowMs < view.m_nextConfigCheckMs) {
        return;
    }
    // Set before the file is looked at, so a missing or unchanged file also waits a full interval
    // until the next check.
    view.m_nextConfigCheckMs = nowMs + kConfigCheckMs;
    const std::string file = ConfigFilePath(m_configFolder, view.m_request.config);
    const std::optional<FileStamp> stamp = GetFileStamp(file);
    // A file removed while pages show it leaves them the layout they had.
    if (!stamp || stamp == view.m_stamp) {
        return;
    }
    // This stamp was taken before the file is loaded. If the file is written during the load, its
    // stamp differs at the next check and it is read again.
    view.m_stamp = stamp;
    C2ndMonConfig config;
    config.LoadDisplayConfig(file);
    config.m_font = ValidateFontFace(config.m_font, m_fonts);
    view.m_drawing.SetConfig(config);
    view.m_sponsors.Apply(config.SponsorFiles(), config.m_sponsorSeconds);
}

std::shared_ptr<const DibImage> CViewSet::Sponsor(CView& view, const CWindowShown& window,
                                                  std::int64_t nowMs) {
    if (view.AsWindow()) {
        return window.sponsors.At(nowMs);
    }
    const int releases = window.state.SponsorReleases();
    // The window's state counts its releases, and a view drops its own pictures when the count
    // differs from the one it saw last. On the first draw there is no earlier count, so releases
    // from before then do not cost the view its pictures.
    if (view.m_sponsorReleases && *view.m_sponsorReleases != releases) {
        view.m_sponsors.Release();
    }
    view.m_sponsorReleases = releases;
    return view.m_sponsors.At(nowMs);
}

// TakeConfig runs before Sponsor, so the picture comes from the list just applied, and before
// m_drawn is set, because it uses that flag to recognise the first draw. Both work with the same
// time.
bool CViewSet::Draw(CView& view, const CWindowShown& window) {
    const std::int64_t now = MonotonicMs();
    TakeConfig(view, window, now);
    view.m_drawn = true;
    return view.m_drawing.Paint(window.state,
                                {m_metrics, m_resources, window.sexColours, Sponsor(view, window, now)});
}

// Draws every view but returns those whose Paint reported true. The pointers belong to the set and
// end with Remove.
std::vector<const CViewSet::CView*> CViewSet::DrawAll(const CWindowShown& window) {
    std::vector<const CView*> changed;
    for (const auto& view : m_views) {
        if (Draw(*view, window)) {
            changed.push_back(view.get());
        }
    }
    return changed;
}

// Starts from the clock's or the idle interval, then shortens it to the earliest picture switch of
// any view: a switch due in 300 ms lowers a longer tick to 300. MsToNextSwitch gives at least 1,
// so a switch never brings the tick down to 0.
int CViewSet::TickMs(const CWindowShown& window) const {
    const std::int64_t now = MonotonicMs();
    std::int64_t tick = window.state.InfoMode() >= INFO_DATE_TIME ? kClockMs : kIdleMs;
    for (const auto& view : m_views) {
        const CSponsorPictures& sponsors = view->AsWindow() ? window.sponsors : view->m_sponsors;
        if (const std::optional<std::int64_t> due = sponsors.MsToNextSwitch(now)) {
            tick = std::min(tick, *due);
        }
    }
    return static_cast<int>(tick);
}
