#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/DisplayConfig.h"
#include "display/DrawListCanvas.h"
#include "display/ScreenPainter.h"
#include "display/ViewRequest.h"
#include "image/FlagImages.h"

class CDisplayState;
class CDrawResources;
class DibImage;
class ITextMetrics;

// Which rows of the result list a view shows.
enum class ViewList {
    // The window's own position, scrolled by hand or not.
    AsWindow,
    // The newest rows its own line count holds.
    NewestRows,
};

// How a view draws the state, beyond its display configuration.
struct CViewStyle {
    ViewList list = ViewList::AsWindow;
    // With NewestRows: at most this many rows, from the top of the list area; 0: every row of the
    // layout.
    int rows = 0;
    ScreenBackground background = ScreenBackground::Filled;
    // With NewestRows and a row count below the layout's: where those rows go, each as high as
    // in the layout.
    ViewPlace place = ViewPlace::Top;
};

// What a drawing of the state is made with besides its own size, style and configuration.
struct CViewPaint {
    ITextMetrics& metrics;
    CDrawResources& resources;
    bool sexColours = false;
    // The sponsor band's picture now; none leaves the band's room to the screens.
    std::shared_ptr<const DibImage> sponsor;
};

// The display state drawn at a size and with a display configuration of its own, as a draw list
// (DrawList.h) for the pages that show it. Every page of one view shares its drawing.
class CDisplayView {
public:
    CDisplayView(int width, int height, const CViewStyle& style, std::string flagFolder = FlagFolder());

    void SetConfig(const C2ndMonConfig& config) { m_config = config; }
    const C2ndMonConfig& Config() const { return m_config; }

    // Draws the state again. True when the drawing differs from the previous one.
    bool Paint(const CDisplayState& state, const CViewPaint& paint);
    const std::string& Message() const { return m_message; }

    int Width() const { return m_width; }
    int Height() const { return m_height; }

private:
    // How many rows the view shows: its own count, never more than the layout has.
    int Rows() const;
    // The first list item the view shows; none: the window's.
    std::optional<int> FirstIndex(const CDisplayState& state) const;
    // The frame the view paints in: the layout's, its list area ending at the bottom for rows
    // placed there.
    CScreenFrame Frame(std::shared_ptr<const DibImage> sponsor) const;

    int m_width;
    int m_height;
    CViewStyle m_style;
    C2ndMonConfig m_config;
    CFlagImages m_flags;
    std::string m_message;
    // The pictures the message refers to stay alive with it, so that a page can still fetch them.
    std::vector<std::shared_ptr<const DibImage>> m_pictures;
};
