// One drawing of the display state at a size and layout of its own, kept as a draw list.
#include "display/DisplayView.h"

#include <algorithm>

#include "display/DisplayPainter.h"
#include "display/DrawListCanvas.h"
#include "results/DisplayState.h"

// Turns the display state into a draw-list message that pages can replay. Paint builds a frame for
// the view's own size and configuration, picks the first list item, lets PaintDisplay draw on a
// fresh CDrawListCanvas, then keeps the resulting bytes and pictures. Its return value reports
// whether the bytes changed, so a caller can ignore a repeat.
CDisplayView::CDisplayView(int width, int height, const CViewStyle& style, std::string flagFolder)
    : m_width(width), m_height(height), m_style(style), m_flags(std::move(flagFolder)) {}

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

CScreenFrame CDisplayView::Frame(std::shared_ptr<const DibImage> sponsor) const {
    CScreenFrame frame = MakeScreenFrame({0, 0, m_width, m_height}, 0, m_config, std::move(sponsor));
    if (m_style.list == ViewList::NewestRows && m_style.place == ViewPlace::Bottom) {
        Rect& list = frame.layout.listRect;
        // Raises the top so that the rows end at the bottom edge: with a list from 100 to 500, 3
        // rows of 40 start at 380. The max keeps the top inside the list area.
        list.top = std::max(list.top, list.bottom - Rows() * frame.layout.lineHeight);
    }
    return frame;
}

bool CDisplayView::Paint(const CDisplayState& state, const CViewPaint& paint) {
    const CScreenFrame frame = Frame(paint.sponsor);
    const CLineStyle style{m_config, m_flags, paint.sexColours};
    CListPaint list;
    list.firstIndex = FirstIndex(state);
    CDrawListCanvas canvas(m_width, m_height, paint.metrics, paint.resources, m_style.background);
    PaintDisplay(canvas, frame, state, style, list);
    m_pictures = canvas.Pictures();
    // Comparing bytes is enough because a living picture keeps its identifier between paints.
    if (canvas.Message() == m_message) {
        return false;
    }
    m_message = canvas.Message();
    return true;
}
