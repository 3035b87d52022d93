#pragma once

#include <string>
#include <string_view>

#include "base/Rect.h"
#include "display/Canvas.h"
#include "intake/TagList.h"

class CFlagImages;

// The marker that puts the competitor's nation flag beside a position's text.
inline constexpr std::string_view kFlagMarker = "$$FLAG";

// Replaces "$$KEYWORD" placeholders by the record's values: pair by pair in record order, every
// non-overlapping occurrence from left to right, each pair working on the previous pair's output.
// Placeholders of keywords the record lacks stay as written. Nothing is trimmed.
std::string ExpandTemplate(std::string_view format, const TagList* record);

// Draws one line position: its template expanded on one line in `rect`, aligned by `flags` (DT_*
// bits), in the font and colour the caller selected. With "$$FLAG" in the template the nation
// flag sits against the aligned edge and the text gives up its width; the width of "FRA" is given
// up when the nation has no usable flag, so texts stay aligned from line to line.
void DrawPosition(Canvas& canvas, Rect rect, std::string_view format, const TagList* record, unsigned flags,
                  CFlagImages& flagImages);
