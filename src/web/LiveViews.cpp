// Carries the views' drawings to their pages and relay channels, and tells when to draw again.
#include "web/LiveViews.h"

#include <algorithm>

#include <QRandomGenerator>

#include "base/JsonWriter.h"
#include "results/DisplayState.h"
#include "web/DisplaySource.h"
#include "web/RelayPublisher.h"

// Keeps for each view of the set a count of pages and a list of relay channels, and moves drawings
// to both. Add and AddRelayChannel find or make the view, draw it if it has no drawing yet and
// start following the display state. From then on state changes and the tick timer merely schedule
// a frame; Frame draws the views and Deliver hands each changed drawing to the hub and the relay.
// Frame also removes views nobody uses and stops the timers when none is left.
CLiveViews::CLiveViews(IDisplaySource& source, ITextMetrics& metrics, const IFontCatalogue& fonts,
                       std::string configFolder, const CWebLimits& limits, QObject* parent)
    : QObject(parent), m_source(source), m_limits(limits),
      m_set(metrics, fonts, std::move(configFolder), limits.maxViews),
      m_run(QString::number(QRandomGenerator::global()->generate64(), 36)), m_hub(limits, Greeting()) {
    connect(&m_hub, &CPageHub::pageLeft, this, &CLiveViews::OnPageLeft);
    m_frameTimer.setSingleShot(true);
    connect(&m_frameTimer, &QTimer::timeout, this, &CLiveViews::Frame);
    m_tickTimer.setInterval(CViewSet::kIdleMs);
    connect(&m_tickTimer, &QTimer::timeout, this, &CLiveViews::ScheduleFrame);
    m_sinceFrame.start();
    m_watchTimer.setInterval(m_limits.watchMs);
    connect(&m_watchTimer, &QTimer::timeout, this, &CLiveViews::Watch);
}

CLiveViews::~CLiveViews() {
    // The callback uses the frame timer, which is destroyed before the subscription member, so the
    // subscription ends here while both still exist.
    Observe(nullptr);
}

int CLiveViews::Views() const {
    return static_cast<int>(std::count_if(m_carried.begin(), m_carried.end(),
                                          [](const auto& entry) { return entry.second.pages > 0; }));
}

int CLiveViews::RelayChannels() const {
    int channels = 0;
    for (const auto& [id, carried] : m_carried) {
        channels += static_cast<int>(carried.channels.size());
    }
    return channels;
}

QByteArray CLiveViews::RelayMessage(const std::string& drawing) const {
    // The run is a number in base 36 and so holds no line feed: the first one in the message ends
    // the run, whatever bytes the drawing has.
    return m_run.toLatin1() + '\n' + QByteArray::fromStdString(drawing);
}

void CLiveViews::SetRelay(CRelayPublisher* relay) {
    if (m_relay) {
        m_relay->disconnect(this);
    }
    m_relay = relay;
    // Channels belong to the relay they were asked on, so they have to be added again for the new
    // one. A view left with neither pages nor channels goes at the next frame.
    for (auto& [id, carried] : m_carried) {
        carried.channels.clear();
    }
    if (m_relay) {
        connect(m_relay, &CRelayPublisher::subscribersCounted, this, &CLiveViews::OnSubscribersCounted);
    }
}

bool CLiveViews::AddRelayChannel(const std::string& channel, const CViewRequest& request) {
    // Room is checked before ViewFor, which itself refuses nothing.
    if (!m_relay || !HasRoomFor(request)) {
        return false;
    }
    CViewSet::CView& view = ViewFor(request);
    std::vector<Carried::Channel>& channels = m_carried[view.Id()].channels;
    const auto known = std::find_if(channels.begin(), channels.end(),
                                    [&](const Carried::Channel& held) { return held.name == channel; });
    if (known != channels.end()) {
        // The relay gives a further subscriber the newest drawing by itself.
        known->unheard = 0;
        return true;
    }
    // The limit counts the channels of all views together, not those of this view.
    if (RelayChannels() >= kMaxRelayChannels) {
        return false;
    }
    channels.push_back({channel});
    // The channel is already in the list, so Refresh reaches it through Deliver and Publish. A
    // view drawn earlier is published to the new channel alone, as the others have that drawing.
    if (!view.Drawn()) {
        // Its first drawing goes to its channels.
        Refresh(view);
    } else {
        m_relay->PublishLatest(channel, RelayMessage(view.Message()), kRelayType);
    }
    StartFollowing();
    return true;
}

void CLiveViews::OnSubscribersCounted(const QString& channel, int subscribers) {
    const std::string name = channel.toStdString();
    for (auto& [id, carried] : m_carried) {
        for (Carried::Channel& held : carried.channels) {
            if (held.name == name) {
                // Two empty answers in a row end a channel: counts 0, 0 bring unheard to 2 and it
                // is erased below, while 0, 3, 0 leave it at 1.
                held.unheard = subscribers > 0 ? 0 : held.unheard + 1;
            }
        }
        std::erase_if(carried.channels, [](const Carried::Channel& held) { return held.unheard >= 2; });
    }
}

void CLiveViews::Publish(const CViewSet::CView& view) {
    const auto carried = m_carried.find(view.Id());
    if (!m_relay || carried == m_carried.end() || carried->second.channels.empty()) {
        return;
    }
    const QByteArray message = RelayMessage(view.Message());
    for (const Carried::Channel& channel : carried->second.channels) {
        m_relay->PublishLatest(channel.name, message, kRelayType);
    }
}

bool CLiveViews::HasRoomFor(const CViewRequest& request) const {
    return m_set.HasRoomFor(request);
}

int CLiveViews::Pages() const {
    int pages = 0;
    for (const auto& [id, carried] : m_carried) {
        pages += carried.pages;
    }
    return pages;
}

// Called while the hub is being constructed, so it may use only members declared before the hub,
// as the run is.
QString CLiveViews::Greeting() const {
    CJsonWriter json;
    json.StartObject();
    json.Key("run").String(m_run.toStdString());
    json.EndObject();
    return QString::fromStdString(json.Take());
}

void CLiveViews::Add(CUpgradedSocket connection, const CViewRequest& request) {
    CViewSet::CView& view = ViewFor(request);
    // Drawn before the page joins, so the hub is given the drawing first. Without a window the
    // view stays undrawn until a later frame.
    if (!view.Drawn()) {
        Refresh(view);
    }
    ++m_carried[view.Id()].pages;
    m_hub.AddPage(std::move(connection), view.Id());
    StartFollowing();
}

void CLiveViews::OnPageLeft(int view) {
    // Only counts down; the view stays until the next frame, so a page that reloads before then
    // finds it still drawn.
    --m_carried[view].pages;
}

void CLiveViews::StartFollowing() {
    // The state is asked for anew with each page or channel; Observe does nothing when it is the
    // one already followed.
    Observe(m_source.State());
    m_tickTimer.start();
    m_watchTimer.start();
}

void CLiveViews::Observe(CDisplayState* state) {
    if (state == m_observed) {
        return;
    }
    m_observing.Cancel();
    m_observed = state;
    if (m_observed) {
        m_observing = m_observed->ObserveChanges([this] { ScheduleFrame(); });
    }
}

void CLiveViews::ScheduleFrame() {
    // A pending frame is left as it is, so a burst of changes shares one frame and cannot keep
    // pushing it back. With 15 ms gone since the last frame the wait is 25 ms; after 40 ms or more
    // it is 0.
    if (!m_frameTimer.isActive()) {
        m_frameTimer.start(static_cast<int>(std::max<qint64>(0, kFrameMs - m_sinceFrame.elapsed())));
    }
}

CViewSet::CView& CLiveViews::ViewFor(const CViewRequest& request) {
    CViewSet::CView& view = m_set.For(request);
    m_carried.try_emplace(view.Id());
    return view;
}

// Nothing without a window to draw from.
void CLiveViews::Refresh(CViewSet::CView& view) {
    if (const std::optional<CWindowShown> window = m_source.Window(); window && m_set.Draw(view, *window)) {
        Deliver(view);
    }
}

void CLiveViews::Deliver(const CViewSet::CView& view) {
    m_hub.PostDrawing(view.Id(), QByteArray::fromStdString(view.Message()));
    Publish(view);
}

void CLiveViews::Frame() {
    // Views whose last page left go here.
    for (auto carried = m_carried.begin(); carried != m_carried.end();) {
        // The set, the hub and the map forget the view together; erase gives the next entry, so
        // the loop does not advance on its own.
        if (carried->second.pages == 0 && carried->second.channels.empty()) {
            m_set.Remove(carried->first);
            m_hub.ForgetView(carried->first);
            carried = m_carried.erase(carried);
        } else {
            ++carried;
        }
    }
    // Nothing runs while there are no views; StartFollowing starts it all again.
    if (m_set.Empty()) {
        Observe(nullptr);
        m_frameTimer.stop();
        m_tickTimer.stop();
        m_watchTimer.stop();
        return;
    }
    // Restarted before the window is looked for, so frames without a window keep the same spacing.
    m_sinceFrame.restart();
    const std::optional<CWindowShown> window = m_source.Window();
    if (!window) {
        return;
    }
    for (const CViewSet::CView* view : m_set.DrawAll(*window)) {
        Deliver(*view);
    }
    m_tickTimer.setInterval(m_set.TickMs(*window));
}

void CLiveViews::Watch() {
    // Uses Publish rather than Deliver, so the pages on the hub get nothing from this repeat and
    // views without channels are skipped.
    for (const auto& [id, carried] : m_carried) {
        if (const CViewSet::CView* view = m_set.Find(id)) {
            Publish(*view);
        }
    }
}
