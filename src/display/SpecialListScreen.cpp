// The special list's screen: its entries laid out by its title, podium or stayers.
#include <algorithm>

#include "display/InformationScreens.h"

namespace {

struct SlotCounts {
    int filled = 0;
    // The highest-numbered filled slot, -1 when none is.
    int last = -1;
};

SlotCounts CountSlots(std::span<const TagList> slots) {
    SlotCounts counts;
    for (size_t i = 0; i < slots.size(); ++i) {
        if (!slots[i].Empty()) {
            ++counts.filled;
            counts.last = static_cast<int>(i);
        }
    }
    return counts;
}

class CRowPainter {
public:
    CRowPainter(Canvas& canvas, const Rect& content, int lines, const CLineStyle& lineStyle)
        : m_canvas(canvas), m_content(content), m_rowHeight(content.Height() / lines),
          m_lineStyle(lineStyle) {}

    void Draw(int row, int rowIndex, const TagList& slot, LineEmphasis emphasis) const {
        Rect rect{m_content.left, m_content.top + row * m_rowHeight, m_content.right,
                  m_content.top + (row + 1) * m_rowHeight};
        DrawResultLine(rowIndex, m_canvas, rect, &slot, LineMode::Podium, emphasis, m_lineStyle);
    }

private:
    Canvas& m_canvas;
    Rect m_content;
    int m_rowHeight;
    const CLineStyle& m_lineStyle;
};

// Each slot in the row of its number; at least eight rows are offered, an empty slot leaves its
// row empty.
void PaintPodium(const CRowPainter& rows, std::span<const TagList> slots, int lines) {
    const int rowCount =
        std::min({lines, std::max(CountSlots(slots).filled, 8), static_cast<int>(slots.size())});
    for (int l = 0; l < rowCount; ++l) {
        if (!slots[l].Empty()) {
            rows.Draw(l, l, slots[l], LineEmphasis::Normal);
        }
    }
}

// The places so far from the top, and the newest entry, the highest-numbered slot, highlighted
// in the bottom row.
void PaintPodiumPlus(const CRowPainter& rows, std::span<const TagList> slots, int lines) {
    const SlotCounts counts = CountSlots(slots);
    if (counts.filled == 0) {
        return;
    }
    for (int l = 0; l < counts.filled - 1 && l < lines - 1; ++l) {
        if (!slots[l].Empty() && l != counts.last) {
            rows.Draw(l, l, slots[l], LineEmphasis::Normal);
        }
    }
    rows.Draw(lines - 1, counts.filled - 1, slots[counts.last], LineEmphasis::Highlighted);
}

// Competitors still out on the course: the filled slots in order, packed from the top, as many as
// there are rows.
void PaintStayers(const CRowPainter& rows, std::span<const TagList> slots, int lines) {
    int row = 0;
    for (size_t i = 0; i < slots.size() && row < lines; ++i) {
        if (!slots[i].Empty()) {
            rows.Draw(row, row, slots[i], LineEmphasis::Normal);
            ++row;
        }
    }
}

} // namespace

void PaintSpecialList(Canvas& canvas, const Rect& content, std::string_view title,
                      std::span<const TagList> slots, int lines, const CLineStyle& lineStyle) {
    lines = std::max(lines, 1);
    const CRowPainter rows(canvas, content, lines, lineStyle);
    if (title == "[PODIUM]") {
        PaintPodium(rows, slots, lines);
    } else if (title == "[PODIUM+]") {
        PaintPodiumPlus(rows, slots, lines);
    } else if (title == "[STAYERS]") {
        PaintStayers(rows, slots, lines);
    }
}
