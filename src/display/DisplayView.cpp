#include "display/DisplayView.h"

#include "base/Windows1252.h"
#include "display/DisplayPainter.h"
#include "display/DrawListCanvas.h"
#include "image/DibImage.h"
#include "image/ImageLoader.h"
#include "results/DisplayState.h"

CDisplayView::CDisplayView(int width, int height, ViewList list, std::string flagFolder)
    : m_width(width), m_height(height), m_list(list), m_flags(std::move(flagFolder)) {}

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

bool CDisplayView::Paint(CDisplayState& state, ITextMetrics& metrics, CDrawResources& resources,
                         bool sexColours) {
    if (m_sponsorReleases && *m_sponsorReleases != state.SponsorReleases()) {
        m_sponsor.reset();
    }
    m_sponsorReleases = state.SponsorReleases();
    const CScreenFrame frame = MakeScreenFrame({0, 0, m_width, m_height}, 0, m_config, m_sponsor);
    const CLineStyle style{m_config, m_flags, sexColours};
    CListPaint list;
    if (m_list == ViewList::NewestRows) {
        list.firstIndex = state.Results().NewestTop(m_config.m_lines);
    }
    CDrawListCanvas canvas(m_width, m_height, metrics, resources);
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
