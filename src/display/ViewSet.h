#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/DisplayConfig.h"
#include "display/DisplayView.h"
#include "display/DrawResources.h"
#include "display/SponsorPictures.h"
#include "display/ViewRequest.h"
#include "platform/FileStamp.h"

class CDisplayState;
class IFontCatalogue;
class ITextMetrics;

// What the display window shows the state with. The views drawn with the window's configuration
// follow it, its turn of sponsor pictures too.
struct CWindowShown {
    const CDisplayState& state;
    const C2ndMonConfig& config;
    CSponsorPictures& sponsors;
    bool sexColours = false;
};

// The views other screens show (the web pages), each drawn once for all that show it, at a design
// size of its own: with the window's configuration and sponsor pictures, or with a .mon file of
// the configuration folder, looked at again every kConfigCheckMs and read again when it changed,
// and that file's own sponsor pictures taking turns as the window's do. Runs on the
// user-interface thread.
class CViewSet {
public:
    static constexpr int kConfigCheckMs = 1000;
    // Between changes of the state: as often as the window refreshes its information screens
    // while a clock screen runs, else this often for what the state does not tell (the window's
    // configuration, a .mon file).
    static constexpr int kClockMs = 250;
    static constexpr int kIdleMs = 1000;

    class CView {
    public:
        CView(const CViewRequest& request, int id, const std::string& flagFolder);

        const CViewRequest& Request() const { return m_request; }
        // Never the same for two views of one set.
        int Id() const { return m_id; }
        bool Drawn() const { return m_drawn; }
        // The newest drawing (DrawList.h); empty before the first.
        const std::string& Message() const { return m_drawing.Message(); }

    private:
        friend class CViewSet;

        bool AsWindow() const { return m_request.config.empty(); }

        CViewRequest m_request;
        int m_id;
        CDisplayView m_drawing;
        // A .mon view's own pictures.
        CSponsorPictures m_sponsors;
        // The state's release count at the previous drawing: a release drops a .mon view's
        // pictures until its file names others, as the window's.
        std::optional<int> m_sponsorReleases;
        std::optional<FileStamp> m_stamp;
        std::int64_t m_nextConfigCheckMs = 0;
        bool m_drawn = false;
    };

    CViewSet(ITextMetrics& metrics, const IFontCatalogue& fonts, std::string configFolder, int maxViews,
             std::string flagFolder = FlagFolder());

    // Whether a view of that request can be had: it is there already, or there is room for it.
    bool HasRoomFor(const CViewRequest& request) const;
    // The view of that request, made (undrawn) when there is none; HasRoomFor first.
    CView& For(const CViewRequest& request);
    CView* Find(int id);
    void Remove(int id);
    bool Empty() const { return m_views.empty(); }

    // Draws the view again (MonotonicMs for the sponsor turn and the file's next look). True when
    // its drawing changed.
    bool Draw(CView& view, const CWindowShown& window);
    // Draws every view; those whose drawing changed.
    std::vector<const CView*> DrawAll(const CWindowShown& window);
    // How long from now the views may go undrawn while the state tells of no change: until the
    // next tick of a clock screen, of the idle look or of a sponsor picture due.
    int TickMs(const CWindowShown& window) const;

    CDrawResources& Resources() { return m_resources; }
    const CDrawResources& Resources() const { return m_resources; }

private:
    // The configuration the view shows: the window's, or its file's when it changed.
    void TakeConfig(CView& view, const CWindowShown& window, std::int64_t nowMs);
    std::shared_ptr<const DibImage> Sponsor(CView& view, const CWindowShown& window, std::int64_t nowMs);

    ITextMetrics& m_metrics;
    const IFontCatalogue& m_fonts;
    std::string m_configFolder;
    int m_maxViews;
    std::string m_flagFolder;
    CDrawResources m_resources;
    std::vector<std::unique_ptr<CView>> m_views;
    int m_lastId = 0;
};
