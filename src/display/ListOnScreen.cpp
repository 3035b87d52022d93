// Keeps what each row of a list's picture shows, and plans the moves and repaints a change needs.
#include "display/ListOnScreen.h"

#include "display/DisplayPainter.h"
#include "display/OperatorMessage.h"
#include "display/SpectatorCode.h"
#include "results/DisplayState.h"

// Lets a kept picture of the list be updated by moving and repainting only what changed. RowsShown
// captures the rows the state calls for, CListOnScreen remembers what the picture holds, and Plan
// compares the two without altering either. Whoever carries out a plan reports the move through
// Scrolled first and each repaint through Painted after it, because the plan's row numbers refer
// to the picture after the move. Rows drawn over by something else are reported with Forget.
Rect CListLook::RowRect(int row) const {
    const int top = listRect.top + row * lineHeight;
    return {listRect.left, top, listRect.right, top + lineHeight};
}

std::vector<CListRow> RowsShown(const CDisplayState& state, const CScreenFrame& frame, bool listVisible) {
    std::vector<CListRow> rows;
    if (!listVisible) {
        return rows;
    }
    const CResultList& results = state.Results();
    const int first = results.TopIndex();
    const std::vector<const TagList*> items = VisibleItems(state, frame, first);
    const int count =
        frame.layout.lineHeight > 0 ? frame.layout.listRect.Height() / frame.layout.lineHeight : 0;
    // Rows past the last item keep their defaults, so they compare equal to each other and need no
    // repaint while they stay empty. The loop below indexes without a check and needs at most
    // `count` items.
    rows.resize(static_cast<size_t>(count));
    for (size_t i = 0; i < items.size(); ++i) {
        const int index = first + static_cast<int>(i);
        rows[i].id = results.ItemId(index);
        rows[i].oddIndex = index % 2 != 0;
        // A blank item keeps its identifier and parity but gets no record.
        if (items[i] != nullptr) {
            rows[i].record = *items[i];
        }
    }
    return rows;
}

std::vector<Rect> ListOverlays(const CDisplayState& state, const CScreenFrame& frame) {
    std::vector<Rect> overlays;
    if (!state.Message().empty()) {
        overlays.push_back(OperatorMessageRect(frame));
    }
    if (frame.spectatorCode && !state.SpectatorAddress().empty()) {
        // The caption stands beside the code: the whole width of its rows.
        const Rect code = SpectatorCodeRect(frame);
        overlays.push_back({frame.client.left, code.top, frame.client.right, code.bottom});
    }
    return overlays;
}

// Null stands both for a row outside the picture and for one whose content is unknown, so callers
// may pass a shifted row number without checking its range.
const CListRow* CListOnScreen::Held(int row) const {
    if (row < 0 || row >= static_cast<int>(m_rows.size()) || !m_rows[static_cast<size_t>(row)]) {
        return nullptr;
    }
    return &*m_rows[static_cast<size_t>(row)];
}

int CListOnScreen::KeptRows(const std::vector<CListRow>& rows, int shift) const {
    int kept = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const CListRow* held = Held(static_cast<int>(i) + shift);
        // Identifiers first: comparing them is cheap, and records differ whenever they do.
        kept += held != nullptr && held->id == rows[i].id && *held == rows[i] ? 1 : 0;
    }
    return kept;
}

CListUpdate CListOnScreen::Plan(const CListLook& look, const std::vector<CListRow>& rows,
                                bool mayScroll) const {
    CListUpdate update;
    const int count = static_cast<int>(rows.size());
    // Rows drawn under another look or for another row count cannot be reused, so nothing is
    // compared.
    if (look != m_look || count != static_cast<int>(m_rows.size())) {
        update.all = true;
        return update;
    }
    // Staying in place sets the score to beat: a move must keep strictly more rows, and among
    // equal moves the first one tried stays.
    int best = KeptRows(rows, 0);
    // Larger shifts would leave no overlap: with 5 rows, -4 to 4 are tried.
    for (int shift = 1 - count; mayScroll && shift < count; ++shift) {
        const int kept = shift == 0 ? 0 : KeptRows(rows, shift);
        if (kept > best) {
            best = kept;
            update.scrollRows = shift;
        }
    }
    if (best == 0) {
        update.all = true;
        return update;
    }
    for (int i = 0; i < count; ++i) {
        const CListRow* held = Held(i + update.scrollRows);
        // Rows uncovered by the move are caught here too: after a shift of 1 in 5 rows, row 4 asks
        // for held row 5, gets null and is repainted.
        if (held == nullptr || !(*held == rows[static_cast<size_t>(i)])) {
            update.rows.push_back(i);
        }
    }
    return update;
}

void CListOnScreen::Scrolled(int rows) {
    const int count = static_cast<int>(m_rows.size());
    std::vector<std::optional<CListRow>> moved(m_rows.size());
    // Rows with no source inside the picture stay unknown until Painted reports them.
    for (int i = 0; i < count; ++i) {
        const int from = i + rows;
        if (from >= 0 && from < count) {
            moved[static_cast<size_t>(i)] = std::move(m_rows[static_cast<size_t>(from)]);
        }
    }
    m_rows = std::move(moved);
}

void CListOnScreen::Painted(const CListLook& look, int row, const CListRow& shown) {
    // A new look makes every remembered row stale, so all are dropped and the row count is taken
    // from the new look before this row is stored.
    if (look != m_look) {
        m_look = look;
        m_rows.assign(static_cast<size_t>(look.Rows()), std::nullopt);
    }
    if (row >= 0 && row < static_cast<int>(m_rows.size())) {
        m_rows[static_cast<size_t>(row)] = shown;
    }
}

void CListOnScreen::Forget(int row) {
    if (row >= 0 && row < static_cast<int>(m_rows.size())) {
        m_rows[static_cast<size_t>(row)].reset();
    }
}

void CListOnScreen::ForgetAll() {
    // The look and row count stay; with no row known, the next plan keeps nothing and asks for a
    // full repaint.
    m_rows.assign(m_rows.size(), std::nullopt);
}
