#pragma once

#include "base/ColorRef.h"
#include "base/Rect.h"
#include "config/DisplayConfig.h"
#include "intake/TagList.h"

class Canvas;
class CFlagImages;

// List items are inset for a gap between lines; podium rows sit on the screen with a thin border.
enum class LineMode {
    List,
    Podium,
};

enum class LineEmphasis {
    Normal,
    Highlighted,
};

// What every result line is drawn with.
struct CLineStyle {
    const C2ndMonConfig& config;
    CFlagImages& flagImages;
    // Tint normal bands by the competitor's sex (setting BDisplaySexColorBackground).
    bool sexColours = true;
};

// The operator's test entry, shown on its own band so it is never taken for a real result.
bool IsTestResult(const TagList* record);

// The band under a line: by sex and row parity, then the test competitor, then podium lines and
// blank items.
ColorRef BandColour(int rowIndex, const TagList* record, LineEmphasis emphasis, bool sexColours);

// The rectangle a line's band and texts take inside its item or row.
Rect InsetLine(const Rect& rect, LineMode mode);

// The DT_* alignment of a position: its column across, its row down.
unsigned PositionFlags(LinePosition position);

// Draws one line: its band, then, when there is a record, the nine positions in column order with
// their fonts and colours; the fonts follow the height of `rect` when the configuration says so. `rect`
// becomes the inset rectangle. A failure while drawing the texts is logged and ends this line only; what was
// drawn stays.
void DrawResultLine(int rowIndex, Canvas& canvas, Rect& rect, const TagList* record, LineMode mode,
                    LineEmphasis emphasis, const CLineStyle& style);
