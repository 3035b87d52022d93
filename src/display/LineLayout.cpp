// One line position drawn: its template's placeholders filled, with the nation flag when asked.
#include "display/LineLayout.h"

#include "display/ImageDrawing.h"
#include "image/DibImage.h"
#include "image/FlagImages.h"

namespace {

// The flag whose width is kept free when a line shows no flag.
constexpr std::string_view kMeasuringNation = "FRA";

// Continues the search after the inserted value, so a value that contains the placeholder itself
// is not expanded again and cannot cause an endless loop.
void ReplaceAll(std::string& text, std::string_view placeholder, std::string_view value) {
    size_t at = text.find(placeholder);
    while (at != std::string::npos) {
        text.replace(at, placeholder.size(), value);
        at = text.find(placeholder, at + value.size());
    }
}

std::string WithoutFlagMarkers(std::string_view format) {
    std::string text(format);
    ReplaceAll(text, kFlagMarker, "");
    return text;
}

// The box a flag of the text's height takes on the position's row.
Rect FlagBox(const Rect& rect, int textHeight, unsigned flags) {
    Rect box = rect;
    if (flags & DT_VCENTER) {
        // Both halves are rounded down, so an odd height loses a pixel: a row from 100 to 140 with
        // text 21 high gives 110 to 130.
        const int middle = (rect.top + rect.bottom) / 2;
        box.top = middle - textHeight / 2;
        box.bottom = middle + textHeight / 2;
    } else if (flags & DT_BOTTOM) {
        box.top = rect.bottom - textHeight;
    } else {
        box.bottom = rect.top + textHeight;
    }
    return box;
}

ImageAlign FlagAlign(unsigned flags) {
    // Centring wins when both bits are set. Left has no bit of its own and is what remains.
    if (flags & DT_CENTER) {
        return ImageAlign::Center;
    }
    return (flags & DT_RIGHT) ? ImageAlign::Right : ImageAlign::Left;
}

// Draws the flag (when there is one to show) and takes its width off the text's side.
void PlaceFlag(Canvas& canvas, Rect& rect, const TagList* record, unsigned flags, CFlagImages& flagImages) {
    const std::shared_ptr<const DibImage> flag = flagImages.Find(FindTag(record, "NATION", ""));
    const std::shared_ptr<const DibImage> measure = flag ? flag : flagImages.Find(kMeasuringNation);
    // With neither flag usable, the text keeps the full rectangle. The height check also guards
    // the division below.
    if (!measure || measure->Height() <= 0) {
        return;
    }
    const int textHeight = canvas.MeasureText(" ").height;
    // A 60 by 40 flag beside text 20 high takes 30 pixels.
    const int flagWidth =
        static_cast<int>(static_cast<double>(measure->Width()) * textHeight / measure->Height() + 0.5);
    if (flag) {
        // Drawn before the rectangle is narrowed, because the flag belongs in the strip that the
        // text then gives up.
        DrawImageFitted(canvas, flag, FlagBox(rect, textHeight, flags), FlagAlign(flags));
    }
    // A centred text keeps its whole rectangle and is drawn over the flag.
    if (flags & DT_CENTER) {
        return;
    }
    if (flags & DT_RIGHT) {
        rect.right -= flagWidth;
    } else {
        rect.left += flagWidth;
    }
}

} // namespace

std::string ExpandTemplate(std::string_view format, const TagList* record) {
    std::string text(format);
    if (!record) {
        return text;
    }
    std::string placeholder;
    for (const TagList::Tag& tag : *record) {
        // An empty keyword would make the placeholder a bare "$$" and break up every placeholder
        // still waiting.
        if (tag.keyword.empty()) {
            continue;
        }
        placeholder.assign("$$").append(tag.keyword);
        ReplaceAll(text, placeholder, tag.value);
    }
    return text;
}

void DrawPosition(Canvas& canvas, Rect rect, std::string_view format, const TagList* record, unsigned flags,
                  CFlagImages& flagImages) {
    std::string text;
    if (format.find(kFlagMarker) != std::string_view::npos) {
        PlaceFlag(canvas, rect, record, flags, flagImages);
        // Markers go before the values come in, so a "$$FLAG" inside a value stays as text and a
        // FLAG keyword in the record cannot fill the marker.
        text = ExpandTemplate(WithoutFlagMarkers(format), record);
    } else {
        text = ExpandTemplate(format, record);
    }
    canvas.DrawText(text, rect, flags | DT_SINGLELINE);
}
