#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "base/Rect.h"
#include "intake/TagList.h"

class CDisplayState;
struct CScreenFrame;

// What one row of the results list shows: every pixel of a row follows from these and the look
// of the list. The band's colour alternates with the item's index, so an item keeps its colour
// as long as its index keeps its parity, wherever the row it is drawn on.
struct CListRow {
    // The item's identifier; 0 for a row below the last item (background only).
    std::uint64_t id = 0;
    bool oddIndex = false;
    // None for a blank item and for a row below the last one.
    std::optional<TagList> record;

    bool operator==(const CListRow&) const = default;
};

// What all rows of a list are drawn with: their place and the settings of their drawing, counted
// as a version that changes whenever they do.
struct CListLook {
    Rect listRect;
    int lineHeight = 0;
    std::uint64_t styleVersion = 0;

    bool operator==(const CListLook&) const = default;
    int Rows() const { return lineHeight > 0 ? listRect.Height() / lineHeight : 0; }
    // The rows' block: the part of the list rectangle whole rows cover.
    Rect RowsRect() const {
        return {listRect.left, listRect.top, listRect.right, listRect.top + Rows() * lineHeight};
    }
    Rect RowRect(int row) const;
};

// How to bring the picture of a list up to date: first move the whole rows' block up by
// `scrollRows` rows (down when negative), then repaint `rows`. `all`: repaint the whole list.
struct CListUpdate {
    bool all = false;
    int scrollRows = 0;
    std::vector<int> rows;

    bool operator==(const CListUpdate&) const = default;
};

// The rows of the state's list as a paint shows them now on that frame; none while the list is
// hidden.
std::vector<CListRow> RowsShown(const CDisplayState& state, const CScreenFrame& frame, bool listVisible);

// What else a paint draws over the list, across the rows it covers: the operator's message and
// the spectators' code with its caption, when they show.
std::vector<Rect> ListOverlays(const CDisplayState& state, const CScreenFrame& frame);

// What a picture of the list holds, row by row, kept by whoever keeps the picture (a window's
// contents), so that a change of the list repaints only the rows that differ and moves the rows
// that only moved.
class CListOnScreen {
public:
    // What brings the picture to `rows` under `look`. Without `mayScroll` (something else is
    // drawn over the rows) rows are only repainted where they are.
    CListUpdate Plan(const CListLook& look, const std::vector<CListRow>& rows, bool mayScroll) const;

    // The picture's rows' block was moved as a plan said.
    void Scrolled(int rows);
    // A paint drew `row` as `shown` under `look`.
    void Painted(const CListLook& look, int row, const CListRow& shown);
    // A paint drew over `row` something else (an overlay, part of it, another screen).
    void Forget(int row);
    void ForgetAll();

private:
    // How many rows hold what `rows` would once the picture moves by `shift` rows.
    int KeptRows(const std::vector<CListRow>& rows, int shift) const;
    const CListRow* Held(int row) const;

    CListLook m_look;
    // Per row of the picture, what it holds; none when unknown.
    std::vector<std::optional<CListRow>> m_rows;
};
