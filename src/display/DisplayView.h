#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/DisplayConfig.h"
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

// The display state drawn at a size and with a display configuration of its own, as a draw list
// (DrawList.h) for the pages that show it. Every page of one view shares its drawing.
class CDisplayView {
public:
    CDisplayView(int width, int height, ViewList list, std::string flagFolder = FlagFolder());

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

    int m_width;
    int m_height;
    ViewList m_list;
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
