// Draws one result line: its band, its nine positions, in list or podium form.
#include "display/LinePainter.h"

#include <algorithm>
#include <optional>

#include "config/Log.h"
#include "display/Canvas.h"
#include "display/LineLayout.h"
#include "display/PositionFont.h"

namespace {

// Draws one result line in three steps: DrawResultLine shrinks the caller's rectangle with
// InsetLine, fills it with the colour BandColour picks, then lets DrawPositions write the texts if
// there is a record. Two rectangles travel through the code: the inset band places the texts,
// while the untouched row decides how far fonts and margins scale. Band colours come in pairs
// picked by index parity, which stripes the list.
struct BandPair {
    ColorRef even;
    ColorRef odd;

    ColorRef For(int rowIndex) const { return rowIndex % 2 == 0 ? even : odd; }
};

// Both shades are the same, so a highlighted line looks alike on even and odd indexes.
constexpr BandPair kHighlightedBand{MakeRgb(48, 48, 48), MakeRgb(48, 48, 48)};
constexpr BandPair kBlueBand{MakeRgb(0, 0, 72), MakeRgb(0, 0, 48)};
constexpr BandPair kPurpleBand{MakeRgb(82, 0, 82), MakeRgb(58, 0, 58)};
constexpr BandPair kGreenBand{MakeRgb(0, 72, 0), MakeRgb(0, 48, 0)};
constexpr BandPair kGreyBand{MakeRgb(72, 72, 72), MakeRgb(48, 48, 48)};
constexpr BandPair kOliveBand{MakeRgb(40, 40, 0), MakeRgb(30, 30, 0)};

// Without sex colours every normal line is blue; with them, a value other than M, F or X falls
// through to grey.
BandPair NormalBand(const TagList& record, bool sexColours) {
    if (!sexColours) {
        return kBlueBand;
    }
    const std::string_view sex = FindTagView(record, "SEX");
    if (sex == "M") {
        return kBlueBand;
    }
    if (sex == "F") {
        return kPurpleBand;
    }
    if (sex == "X") {
        return kGreenBand;
    }
    return kGreyBand;
}

// Only the start of the command is compared, so whatever follows "POD" still counts as a podium
// line.
bool IsPodiumLine(const TagList& record) {
    return FindTagView(record, "CMD").starts_with("POD");
}

// The positions' sizes as points of the canvas, or scaled to the row when they follow its height.
class CPositionFonts {
public:
    CPositionFonts(const Canvas& canvas, const C2ndMonConfig& config, const Rect& row)
        : m_canvas(canvas), m_face(config.m_font) {
        // An unset scale selects point sizes at the canvas's resolution. For() tests whether a
        // scale is present, not its value, so a scale of 0 from an empty row still counts as
        // scaling.
        if (config.m_bScaleTextToLine != 0) {
            m_scale = RowTextScale(row);
        }
    }

    FontSpec For(int size) const {
        return m_scale ? ScaledPositionFont(size, m_face, *m_scale)
                       : CreatePositionFont(m_canvas, size, m_face);
    }

private:
    const Canvas& m_canvas;
    std::string_view m_face;
    std::optional<double> m_scale;
};

// The band less its inner margin on either side.
Rect TextArea(const Rect& band, const Rect& row, const C2ndMonConfig& config) {
    const double scale = config.m_bScaleTextToLine != 0 ? RowTextScale(row) : 1.0;
    // Adding 0.5 before the cast rounds to the nearest pixel: a margin of 10 at scale 0.25 gives
    // 2.5 + 0.5, so 3.
    const int margin = static_cast<int>(config.m_textMargin * scale + 0.5);
    // The right edge never passes the left one. A band from 0 to 10 with a margin of 8 gives 8 to
    // 8, an empty width instead of a negative one.
    return {band.left + margin, band.top, std::max(band.left + margin, band.right - margin), band.bottom};
}

void DrawPositions(Canvas& canvas, const Rect& band, const Rect& row, const TagList* record,
                   const CLineStyle& style) {
    const Rect rect = TextArea(band, row, style.config);
    const CPositionFonts fonts(canvas, style.config, row);
    for (int index = 0; index < kLinePositionCount; ++index) {
        const auto position = static_cast<LinePosition>(index);
        const CPositionStyle& positionStyle = style.config.Position(position);
        canvas.SelectFont(fonts.For(positionStyle.m_height));
        canvas.SetTextColour(positionStyle.m_rgb);
        DrawPosition(canvas, rect, positionStyle.m_format, record, PositionFlags(position), style.flagImages);
    }
}

} // namespace

bool IsTestResult(const TagList* record) {
    return record && FindTagView(*record, "LASTNAME") == "VERLAC" &&
           FindTagView(*record, "FIRSTNAME") == "SIMEON";
}

ColorRef BandColour(int rowIndex, const TagList* record, LineEmphasis emphasis, bool sexColours) {
    // The tests run from the strongest rule to the weakest and the first match wins, so a
    // highlighted test entry stays green and a podium line stays olive. The null check must come
    // first because the later rules read the record.
    if (!record || IsPodiumLine(*record)) {
        return kOliveBand.For(rowIndex);
    }
    if (IsTestResult(record)) {
        return kGreenBand.For(rowIndex);
    }
    if (emphasis == LineEmphasis::Highlighted) {
        return kHighlightedBand.For(rowIndex);
    }
    return NormalBand(*record, sexColours).For(rowIndex);
}

Rect InsetLine(const Rect& rect, LineMode mode) {
    if (mode == LineMode::Podium) {
        return {rect.left + 2, rect.top + 2, rect.right - 2, rect.bottom - 2};
    }
    // Small rows get thin gaps. The right side gives up 2 pixels more than the left: a row of 1920
    // x 216 at the origin becomes 5, 3, 1913, 213.
    const int dx = rect.Width() <= 300 ? 1 : 5;
    const int dy = rect.Height() <= 40 ? 1 : 3;
    return {rect.left + dx, rect.top + dy, rect.right - dx - 2, rect.bottom - dy};
}

unsigned PositionFlags(LinePosition position) {
    constexpr unsigned kColumns[] = {DT_LEFT, DT_CENTER, DT_RIGHT};
    constexpr unsigned kRows[] = {0, DT_VCENTER, DT_BOTTOM};
    const int index = static_cast<int>(position);
    // Positions run down a column before moving to the next: index 5 gives 5 / 3 = 1, centre, and
    // 5 % 3 = 2, bottom.
    return kColumns[index / 3] | kRows[index % 3];
}

void DrawResultLine(int rowIndex, Canvas& canvas, Rect& rect, const TagList* record, LineMode mode,
                    LineEmphasis emphasis, const CLineStyle& style) {
    // Kept before the inset overwrites `rect`, since text scaling is measured on the full row.
    const Rect row = rect;
    rect = InsetLine(rect, mode);
    // One fill of the colour that wins; the lower layers of the rule would be painted over anyway.
    canvas.FillRect(rect, BandColour(rowIndex, record, emphasis, style.sexColours));
    if (!record) {
        return;
    }
    CCanvasStateScope state(canvas);
    canvas.SetTransparentText(true);
    // No exception from the texts leaves this function, so a caller painting several rows goes on
    // with the next one.
    try {
        DrawPositions(canvas, rect, row, record, style);
    } catch (...) {
        WriteLogText(0, "App. crashed when drawing list item\n");
    }
}
