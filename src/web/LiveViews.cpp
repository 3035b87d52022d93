// The views the pages show, each drawn once for all its pages and sent when it changed.
#include "web/LiveViews.h"

#include <algorithm>

#include <QDeadlineTimer>
#include <QRandomGenerator>
#include <QWebSocket>

#include "config/DisplayConfig.h"
#include "config/Settings.h"
#include "display/FontFace.h"
#include "results/DisplayState.h"
#include "results/InfoModes.h"
#include "web/DisplaySource.h"
#include "web/LiveClient.h"
#include "web/RelayPublisher.h"

struct CLiveViews::View {
    View(const CViewRequest& asked) : request(asked), drawing(asked.width, asked.height, StyleOf(asked)) {}

    // The window's configuration at the window's list position, unless a line count or a
    // configuration of its own asks for the newest rows.
    static CViewStyle StyleOf(const CViewRequest& asked) {
        const bool asWindow = asked.config.empty() && asked.lines == 0;
        return {asWindow ? ViewList::AsWindow : ViewList::NewestRows, asked.lines, asked.background,
                asked.place};
    }

    CViewRequest request;
    CDisplayView drawing;
    std::vector<CLiveClient*> pages;
    struct Channel {
        std::string name;
        // Answers in a row that counted no subscriber.
        int unheard = 0;
    };
    std::vector<Channel> channels;
    // For a .mon view: the file's stamp when it was read, and when to look at it again.
    std::optional<FileStamp> stamp;
    QDeadlineTimer nextConfigCheck;
    bool drawn = false;
};

CLiveViews::CLiveViews(IDisplaySource& source, ITextMetrics& metrics, const IFontCatalogue& fonts,
                       std::string configFolder, const CWebLimits& limits, QObject* parent)
    : QObject(parent), m_source(source), m_metrics(metrics), m_fonts(fonts),
      m_configFolder(std::move(configFolder)), m_limits(limits),
      m_run(QString::number(QRandomGenerator::global()->generate64(), 36)) {
    m_frameTimer.setSingleShot(true);
    connect(&m_frameTimer, &QTimer::timeout, this, &CLiveViews::Frame);
    m_tickTimer.setInterval(kIdleMs);
    connect(&m_tickTimer, &QTimer::timeout, this, &CLiveViews::ScheduleFrame);
    m_sinceFrame.start();
    m_watchTimer.setInterval(m_limits.watchMs);
    connect(&m_watchTimer, &QTimer::timeout, this, &CLiveViews::Watch);
}

CLiveViews::~CLiveViews() {
    Observe(nullptr);
    for (const auto& view : m_views) {
        for (CLiveClient* page : view->pages) {
            page->disconnect(this);
            delete page;
        }
    }
}

int CLiveViews::Views() const {
    return static_cast<int>(
        std::count_if(m_views.begin(), m_views.end(), [](const auto& view) { return !view->pages.empty(); }));
}

int CLiveViews::RelayChannels() const {
    int channels = 0;
    for (const auto& view : m_views) {
        channels += static_cast<int>(view->channels.size());
    }
    return channels;
}

QByteArray CLiveViews::RelayMessage(const std::string& drawing) const {
    return m_run.toLatin1() + '\n' + QByteArray::fromStdString(drawing);
}

void CLiveViews::SetRelay(CRelayPublisher* relay) {
    if (m_relay) {
        m_relay->disconnect(this);
    }
    m_relay = relay;
    for (const auto& view : m_views) {
        view->channels.clear();
    }
    if (m_relay) {
        connect(m_relay, &CRelayPublisher::subscribersCounted, this, &CLiveViews::OnSubscribersCounted);
    }
}

bool CLiveViews::AddRelayChannel(const std::string& channel, const CViewRequest& request) {
    if (!m_relay || !HasRoomFor(request)) {
        return false;
    }
    View& view = ViewFor(request);
    const auto known = std::find_if(view.channels.begin(), view.channels.end(),
                                    [&](const View::Channel& held) { return held.name == channel; });
    if (known != view.channels.end()) {
        // The relay gives a further subscriber the newest drawing by itself.
        known->unheard = 0;
        return true;
    }
    if (RelayChannels() >= kMaxRelayChannels) {
        return false;
    }
    view.channels.push_back({channel});
    if (!view.drawn) {
        // Its first drawing goes to its channels.
        Refresh(view);
    } else {
        m_relay->PublishLatest(channel, RelayMessage(view.drawing.Message()), kRelayType);
    }
    StartFollowing();
    return true;
}

void CLiveViews::OnSubscribersCounted(const QString& channel, int subscribers) {
    const std::string name = channel.toStdString();
    for (const auto& view : m_views) {
        for (View::Channel& held : view->channels) {
            if (held.name == name) {
                held.unheard = subscribers > 0 ? 0 : held.unheard + 1;
            }
        }
        std::erase_if(view->channels, [](const View::Channel& held) { return held.unheard >= 2; });
    }
}

void CLiveViews::Publish(const View& view) {
    if (!m_relay || view.channels.empty()) {
        return;
    }
    const QByteArray message = RelayMessage(view.drawing.Message());
    for (const View::Channel& channel : view.channels) {
        m_relay->PublishLatest(channel.name, message, kRelayType);
    }
}

bool CLiveViews::HasRoomFor(const CViewRequest& request) const {
    return static_cast<int>(m_views.size()) < m_limits.maxViews ||
           std::any_of(m_views.begin(), m_views.end(),
                       [&](const auto& view) { return view->request == request; });
}

int CLiveViews::Pages() const {
    int pages = 0;
    for (const auto& view : m_views) {
        pages += static_cast<int>(view->pages.size());
    }
    return pages;
}

QString CLiveViews::Greeting() const {
    return QStringLiteral("{\"run\":\"%1\"}").arg(m_run);
}

void CLiveViews::Add(std::unique_ptr<QWebSocket> socket, const CViewRequest& request) {
    View& view = ViewFor(request);
    if (!view.drawn) {
        Refresh(view);
    }
    auto* page = new CLiveClient(std::move(socket), m_limits, this);
    connect(page, &CLiveClient::closed, this, &CLiveViews::Remove);
    view.pages.push_back(page);
    page->SendText(Greeting());
    if (view.drawn) {
        page->SendDrawing(QByteArray::fromStdString(view.drawing.Message()));
    }
    StartFollowing();
}

void CLiveViews::StartFollowing() {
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
    if (!m_frameTimer.isActive()) {
        m_frameTimer.start(static_cast<int>(std::max<qint64>(0, kFrameMs - m_sinceFrame.elapsed())));
    }
}

CLiveViews::View& CLiveViews::ViewFor(const CViewRequest& request) {
    const auto found = std::find_if(m_views.begin(), m_views.end(),
                                    [&](const auto& view) { return view->request == request; });
    if (found != m_views.end()) {
        return **found;
    }
    return *m_views.emplace_back(std::make_unique<View>(request));
}

// Takes the configuration the view shows (the window's, or its file read again when it changed),
// draws the state with it and sends a changed drawing to the view's pages. Nothing without a
// window to draw from.
void CLiveViews::Refresh(View& view) {
    CDisplayState* state = m_source.State();
    if (!state) {
        return;
    }
    if (view.request.config.empty()) {
        view.drawing.SetConfig(m_source.WindowConfig());
    } else if (!view.drawn || view.nextConfigCheck.hasExpired()) {
        view.nextConfigCheck.setRemainingTime(kConfigCheckMs);
        const std::string file = ConfigFilePath(m_configFolder, view.request.config);
        const std::optional<FileStamp> stamp = GetFileStamp(file);
        // A file removed while pages show it leaves them the layout they had.
        if (stamp && stamp != view.stamp) {
            view.stamp = stamp;
            C2ndMonConfig config;
            config.LoadDisplayConfig(file);
            config.m_font = ValidateFontFace(config.m_font, m_fonts);
            view.drawing.SetConfig(config);
        }
    }
    view.drawn = true;
    const bool changed =
        view.drawing.Paint(*state, m_metrics, m_resources, m_source.Settings().displaySexColorBackground);
    if (!changed) {
        return;
    }
    m_delivery.Queue(QByteArray::fromStdString(view.drawing.Message()), view.pages);
    Publish(view);
}

void CLiveViews::Frame() {
    // Views whose last page left go here, never while their pages are being walked.
    std::erase_if(m_views, [](const auto& view) { return view->pages.empty() && view->channels.empty(); });
    if (m_views.empty()) {
        Observe(nullptr);
        m_frameTimer.stop();
        m_tickTimer.stop();
        m_watchTimer.stop();
        return;
    }
    m_sinceFrame.restart();
    for (const auto& view : m_views) {
        Refresh(*view);
    }
    const CDisplayState* state = m_source.State();
    m_tickTimer.setInterval(state && state->InfoMode() >= INFO_DATE_TIME ? kClockMs : kIdleMs);
}

void CLiveViews::Watch() {
    for (const auto& view : m_views) {
        const std::vector<CLiveClient*> pages = view->pages;
        for (CLiveClient* page : pages) {
            page->Watch();
            // The greeting again: a page that hears nothing for long knows its connection is gone.
            page->SendText(Greeting());
        }
        Publish(*view);
    }
}

void CLiveViews::Remove(CLiveClient* client) {
    for (const auto& view : m_views) {
        std::erase(view->pages, client);
    }
    client->deleteLater();
}
