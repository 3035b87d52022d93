// The display state drawn at a size and configuration of its own, as a draw list for the pages.
#include "display/DisplayView.h"

#include <algorithm>

#include "base/Windows1252.h"
#include "display/DisplayPainter.h"
#include "display/DrawListCanvas.h"
#include "image/DibImage.h"
#include "image/ImageLoader.h"
#include "results/DisplayState.h"

CDisplayView::CDisplayView(int width, int height, const CViewStyle& style, std::string flagFolder)
    : m_width(width), m_height(height), m_style(style), m_flags(std::move(flagFolder)) {}

void CDisplayView::SetConfig(const C2ndMonConfig& config) {
    const bool newSponsor = !m_configured || config.m_sponsorFile != m_config.m_sponsorFile;
    m_config = config;
    m_configured = true;
    if (newSponsor) {
        LoadSponsor();
    }
}

void CDisplayView::LoadSponsor() {
    m_sponsor.reset();
    if (m_config.m_sponsorFile.empty()) {
        return;
    }
    // The configuration holds the name as Windows-1252 text; the file system wants UTF-8.
    if (std::optional<DibImage> image = LoadImageFile(Cp1252ToUtf8(m_config.m_sponsorFile))) {
        m_sponsor = std::make_shared<const DibImage>(std::move(*image));
    }
}

int CDisplayView::Rows() const {
    return m_style.rows > 0 ? std::min(m_style.rows, m_config.m_lines) : m_config.m_lines;
}

std::optional<int> CDisplayView::FirstIndex(const CDisplayState& state) const {
    if (m_style.list == ViewList::AsWindow) {
        return std::nullopt;
    }
    // The list area shows the first ones from this item.
    return state.Results().NewestTop(Rows());
}

CScreenFrame CDisplayView::Frame() const {
    CScreenFrame frame = MakeScreenFrame({0, 0, m_width, m_height}, 0, m_config, m_sponsor);
    if (m_style.list == ViewList::NewestRows && m_style.place == ViewPlace::Bottom) {
        Rect& list = frame.layout.listRect;
        list.top = std::max(list.top, list.bottom - Rows() * frame.layout.lineHeight);
    }
    return frame;
}

bool CDisplayView::Paint(CDisplayState& state, ITextMetrics& metrics, CDrawResources& resources,
                         bool sexColours) {
    if (m_sponsorReleases && *m_sponsorReleases != state.SponsorReleases()) {
        m_sponsor.reset();
    }
    m_sponsorReleases = state.SponsorReleases();
    const CScreenFrame frame = Frame();
    const CLineStyle style{m_config, m_flags, sexColours};
    CListPaint list;
    list.firstIndex = FirstIndex(state);
    CDrawListCanvas canvas(m_width, m_height, metrics, resources, m_style.background);
    if (PaintDisplay(canvas, frame, state, style, list) != state.InfoMode()) {
        state.FallBackToAllRaces();
    }
    m_pictures = canvas.Pictures();
    if (canvas.Message() == m_message) {
        return false;
    }
    m_message = canvas.Message();
    return true;
}
