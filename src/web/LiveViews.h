#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include "base/Observers.h"
#include "display/DisplayView.h"
#include "display/DrawResources.h"
#include "display/ViewRequest.h"
#include "platform/FileStamp.h"
#include "web/PageDelivery.h"
#include "web/WebLimits.h"

class CDisplayState;
class CLiveClient;
class CRelayPublisher;
class IDisplaySource;
class IFontCatalogue;
class ITextMetrics;
class QWebSocket;

// The views the pages show, each drawn once for all its pages: the window's configuration or a
// .mon file of the configuration folder, at a design size. A change of the display state brings a
// frame, at most kFrameMs after the previous one: the views with pages are drawn again and a
// drawing that changed goes to each of their pages. Between changes a frame comes every kClockMs
// while a clock screen runs, else every kIdleMs for what the state does not tell (the window's
// configuration, a .mon file). With a relay, a view's drawings also go to each relay channel that
// subscribers asked it on, once per drawing whatever their number, and again every watchMs so that
// they know their contact holds; a channel goes when the relay twice counts no subscriber on it. A
// view lives while it has pages or channels.
class CLiveViews : public QObject {
    Q_OBJECT

public:
    // The window repaints a streaming list at most 25 times a second; the pages follow as often.
    static constexpr int kFrameMs = 40;
    // As often as the window refreshes its information screens.
    static constexpr int kClockMs = 250;
    static constexpr int kIdleMs = 1000;
    // A .mon file is looked at again this often and read again when it changed.
    static constexpr int kConfigCheckMs = 1000;

    CLiveViews(IDisplaySource& source, ITextMetrics& metrics, const IFontCatalogue& fonts,
               std::string configFolder, const CWebLimits& limits, QObject* parent = nullptr);
    ~CLiveViews() override;

    // A new page of that view: it gets the run's greeting and the current drawing at once.
    void Add(std::unique_ptr<QWebSocket> socket, const CViewRequest& request);

    CDrawResources& Resources() { return m_resources; }
    // This run of the program, as the pages are greeted with it.
    const QString& Run() const { return m_run; }
    int Pages() const;
    // Views with at least one page.
    int Views() const;
    // Whether a page of this view can be taken: its view is drawn already, or there is room for it.
    bool HasRoomFor(const CViewRequest& request) const;
    // Draws every view now and sends what changed (the frame timer's work).
    void Frame();

    // Publishes through that relay from now on; none stops and forgets the channels. The relay
    // must outlive its use.
    void SetRelay(CRelayPublisher* relay);
    // Publishes that view's drawings on the relay channel from now on. False without a relay, or
    // without room for another view or channel.
    bool AddRelayChannel(const std::string& channel, const CViewRequest& request);
    int RelayChannels() const;
    static constexpr int kMaxRelayChannels = 64;
    // What a drawing is on the relay: the run it names and a line feed before it, so that a page
    // that subscribes there learns both at once (the relay passes binary only with this type).
    QByteArray RelayMessage(const std::string& drawing) const;
    static constexpr const char* kRelayType = "application/octet-stream";

private:
    struct View;

    View& ViewFor(const CViewRequest& request);
    void ScheduleFrame();
    void Observe(CDisplayState* state);
    void Refresh(View& view);
    void Remove(CLiveClient* client);
    void Watch();
    QString Greeting() const;
    void StartFollowing();
    void Publish(const View& view);
    void OnSubscribersCounted(const QString& channel, int subscribers);

    IDisplaySource& m_source;
    ITextMetrics& m_metrics;
    const IFontCatalogue& m_fonts;
    std::string m_configFolder;
    CWebLimits m_limits;
    CDrawResources m_resources;
    CPageDelivery m_delivery;
    CRelayPublisher* m_relay = nullptr;
    std::vector<std::unique_ptr<View>> m_views;
    // Tells a page after a restart of the program that its fonts and pictures are stale.
    QString m_run;
    // The state told of its changes, while there are pages.
    CDisplayState* m_observed = nullptr;
    CSubscription m_observing;
    QTimer m_frameTimer;
    QTimer m_tickTimer;
    QElapsedTimer m_sinceFrame;
    QTimer m_watchTimer;
};
