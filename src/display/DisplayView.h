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

// The display state drawn at a size and with a display configuration of its own, as a draw list
// (DrawList.h) for the pages that show it. Every page of one view shares its drawing.
class CDisplayView {
public:
    CDisplayView(int width, int height, const CViewStyle& style, std::string flagFolder = FlagFolder());

    // The configuration the view draws with; a sponsor file of another name is loaded.
    void SetConfig(const C2ndMonConfig& config);
    const C2ndMonConfig& Config() const { return m_config; }

    // Draws the state again. True when the drawing differs from the previous one. A chosen race
    // that is gone lets the state fall back to all races, as the window's paint does.
    bool Paint(CDisplayState& state, ITextMetrics& metrics, CDrawResources& resources, bool sexColours);
    const std::string& Message() const { return m_message; }

    int Width() const { return m_width; }
    int Height() const { return m_height; }

private:
    void LoadSponsor();
    // How many rows the view shows: its own count, never more than the layout has.
    int Rows() const;
    // The first list item the view shows; none: the window's.
    std::optional<int> FirstIndex(const CDisplayState& state) const;
    // The frame the view paints in: the layout's, its list area ending at the bottom for rows
    // placed there.
    CScreenFrame Frame() const;

    int m_width;
    int m_height;
    CViewStyle m_style;
    C2ndMonConfig m_config;
    bool m_configured = false;
    CFlagImages m_flags;
    std::shared_ptr<const DibImage> m_sponsor;
    // The state's release count at the previous drawing: a release while the view lives drops
    // its sponsor picture until the configuration names another file.
    std::optional<int> m_sponsorReleases;
    std::string m_message;
    // The pictures the message refers to stay alive with it, so that a page can still fetch them.
    std::vector<std::shared_ptr<const DibImage>> m_pictures;
};
