#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include "base/Observers.h"
#include "display/DrawResources.h"
#include "display/ViewRequest.h"
#include "display/ViewSet.h"
#include "web/PageHub.h"
#include "web/UpgradedSocket.h"
#include "web/WebLimits.h"

class CDisplayState;
class CRelayPublisher;
class IDisplaySource;
class IFontCatalogue;
class ITextMetrics;

// Carries the views of the core's view set (ViewSet.h) to the pages that show them, through a hub
// that writes to the pages on a thread of its own (PageHub.h). A change of
// the display state brings a frame, at most kFrameMs after the previous one: the views are drawn
// again and a drawing that changed goes to each of their pages; between changes a frame comes when
// the view set says it is due. With a relay, a view's drawings also go to each relay channel that
// subscribers asked it on, once per drawing whatever their number, and again every watchMs so that
// they know their contact holds; a channel goes when the relay twice counts no subscriber on it. A
// view lives while it has pages or channels.
// Threading: runs on the user-interface thread; its hub's thread holds the pages' connections.
class CLiveViews : public QObject {
    Q_OBJECT

public:
    // The window repaints a streaming list at most 25 times a second; the pages follow as often.
    static constexpr int kFrameMs = 40;

    CLiveViews(IDisplaySource& source, ITextMetrics& metrics, const IFontCatalogue& fonts,
               std::string configFolder, const CWebLimits& limits, QObject* parent = nullptr);
    ~CLiveViews() override;

    // A new page of that view: it gets the run's greeting and the current drawing at once.
    void Add(CUpgradedSocket connection, const CViewRequest& request);

    CDrawResources& Resources() { return m_set.Resources(); }
    // This run of the program, as the pages are greeted with it.
    const QString& Run() const { return m_run; }
    int Pages() const;
    // Views with at least one page.
    int Views() const;
    // What waits unsent for the pages.
    qint64 BytesWaiting() const { return m_hub.BytesWaiting(); }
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
    // What the transport carries of one view of the set.
    struct Carried {
        int pages = 0;
        struct Channel {
            std::string name;
            // Answers in a row that counted no subscriber.
            int unheard = 0;
        };
        std::vector<Channel> channels;
    };

    CViewSet::CView& ViewFor(const CViewRequest& request);
    void ScheduleFrame();
    void Observe(CDisplayState* state);
    void Refresh(CViewSet::CView& view);
    // The view's new drawing to its pages and channels.
    void Deliver(const CViewSet::CView& view);
    void OnPageLeft(int view);
    // Publishes every view again, so that the relay's subscribers know their contact holds.
    void Watch();
    QString Greeting() const;
    void StartFollowing();
    void Publish(const CViewSet::CView& view);
    void OnSubscribersCounted(const QString& channel, int subscribers);

    IDisplaySource& m_source;
    CWebLimits m_limits;
    CViewSet m_set;
    // Tells a page after a restart of the program that its fonts and pictures are stale.
    QString m_run;
    CPageHub m_hub;
    CRelayPublisher* m_relay = nullptr;
    // By the view's identifier in the set.
    std::map<int, Carried> m_carried;
    // The state told of its changes, while there are pages.
    CDisplayState* m_observed = nullptr;
    CSubscription m_observing;
    QTimer m_frameTimer;
    QTimer m_tickTimer;
    QElapsedTimer m_sinceFrame;
    QTimer m_watchTimer;
};
