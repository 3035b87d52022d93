// The browser display as the operator runs it: started, stopped and restarted with its settings.
#include "ui/WebDisplay.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkInterface>

#include "base/Windows1252.h"
#include "config/FileLocations.h"
#include "config/Log.h"
#include "config/RelaySettings.h"
#include "config/Settings.h"
#include "ui/Dlg2ndMon.h"
#include "web/WebServer.h"

// Owns the web server behind the browser display and replaces it each time ApplySettings runs: the
// old server goes, a new one may start, then the spectator address, the relay and the remote
// control follow. A null m_server means that the display is off or could not listen, and the
// queries check for it. The object is also the server's IDisplaySource, handing it the state, the
// settings and the window. The window comes from a callback that may give null.
CWebDisplay::CWebDisplay(std::function<CDlg2ndMon*()> window, IRemoteCommands& remote,
                         const CAnnouncer& announcer, CProgramSettings& settings, QObject* parent)
    : QObject(parent), m_window(std::move(window)), m_remote(remote), m_announcer(announcer),
      m_settings(settings) {}

CWebDisplay::~CWebDisplay() = default;

// The old server is destroyed before the new one is made, so the two never exist together with the
// same port to share.
void CWebDisplay::ApplySettings() {
    Stop();
    const SettingsValues settings = m_settings.Values();
    if (settings.webEnabled) {
        m_server = std::make_unique<CWebServer>(static_cast<IDisplaySource&>(*this), m_metrics, m_fonts,
                                                GetDataFolder());
        m_server->SetAnnouncer(&m_announcer);
        if (!m_server->Listen(QString::fromStdString(settings.webAddress), settings.webPort)) {
            // The text must be taken before the reset, which destroys the server that gives it.
            m_error = m_server->ErrorText();
            m_server.reset();
        }
    }
    // Needed also when no server came up: IsListening is then false and the spectator address is
    // emptied.
    PublishSpectatorAddress();
    StartRelay();
    // Sent whether or not a relay started, because dropping the old server can already have
    // changed what RelayStopped answers.
    emit relayStatusChanged();
    ApplyRemoteSettings();
}

// Acts on the running server, so a change of the remote control alone needs no restart.
// stateChanged is sent even without a server, which lets ApplySettings rely on this call to
// announce its own result.
void CWebDisplay::ApplyRemoteSettings() {
    if (m_server) {
        const SettingsValues settings = m_settings.Values();
        m_server->Remote().SetCommands(&m_remote);
        m_server->Remote().SetToken(settings.webRemoteControl ? settings.webRemoteToken : std::string());
    }
    emit stateChanged();
}

// The relay fetches the pages, fonts and pictures from the web display: it publishes only with it.
void CWebDisplay::StartRelay() {
    const RelaySettings settings = ReadRelaySettings();
    if (!settings.On()) {
        return;
    }
    // StrictMode rejects malformed text that Qt's default mode would try to repair. A bare host
    // name parses as a path, so it has no scheme and is refused below.
    const QUrl url(QString::fromStdString(settings.url), QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")) ||
        url.host().isEmpty()) {
        WriteLog(0, "Relay: Url \"%s\" is not an http:// or https:// address; nothing is published",
                 settings.url.c_str());
        return;
    }
    if (!m_server) {
        WriteLog(0, "Relay: the web display is off ([Web] Enabled=0 or not listening); nothing is published");
        return;
    }
    CRelayPublisher::Options options;
    options.url = url;
    options.token = QByteArray::fromStdString(settings.token);
    m_server->StartRelay(options);
    // Must follow StartRelay, since Relay() can be null, as the test in RelayStopped shows.
    connect(m_server->Relay(), &CRelayPublisher::statusChanged, this, &CWebDisplay::relayStatusChanged);
}

// False when there is no relay at all: stopped means one that exists but is not publishing.
bool CWebDisplay::RelayStopped() const {
    return m_server && m_server->Relay() && !m_server->Relay()->Publishing();
}

bool CWebDisplay::IsRemoteOn() const {
    return IsListening() && m_server->Remote().IsOn();
}

// The token stands after the #, in the fragment, which a browser does not send with its request
// for the page.
QString CWebDisplay::RemotePage() const {
    return QStringLiteral("/control#") + QString::fromStdString(m_settings.Values().webRemoteToken);
}

// Also forgets the last error, so that a failure to listen does not outlast the attempt it belongs
// to.
void CWebDisplay::Stop() {
    m_server.reset();
    m_error.clear();
}

bool CWebDisplay::IsListening() const {
    return m_server && m_server->IsListening();
}

QString CWebDisplay::ErrorText() const {
    return m_error;
}

quint16 CWebDisplay::Port() const {
    return m_server ? m_server->Port() : 0;
}

namespace {

// The addresses other devices reach this machine at, the loopback one last.
QStringList MachineAddresses() {
    QStringList addresses;
    for (const QHostAddress& host : QNetworkInterface::allAddresses()) {
        if (host.protocol() == QAbstractSocket::IPv4Protocol && !host.isLoopback()) {
            addresses << host.toString();
        }
    }
    // Added whatever the loop found, so the list is never empty. Hosts relies on that for its
    // size() - 1, and LocalPage relies on this address being last.
    addresses << QHostAddress(QHostAddress::LocalHost).toString();
    return addresses;
}

} // namespace

QStringList CWebDisplay::Hosts() const {
    const QString listening = QString::fromStdString(m_settings.Values().webAddress);
    if (!listening.isEmpty()) {
        return {listening};
    }
    QStringList hosts = MachineAddresses();
    // Goes in just before the loopback address: with two network addresses the list has 3 entries
    // and the name takes index 2.
    hosts.insert(hosts.size() - 1, QHostInfo::localHostName());
    return hosts;
}

QString CWebDisplay::ShareHost() const {
    // The setting is Windows-1252, while fromStdString expects UTF-8.
    const QString chosen = QString::fromStdString(Cp1252ToUtf8(m_settings.Values().webShareHost));
    const QStringList hosts = Hosts();
    // Without a choice, the front is the listening address if one is set, else the first network
    // address, or the machine's name when it has none.
    return chosen.isEmpty() && !hosts.isEmpty() ? hosts.front() : chosen;
}

void CWebDisplay::PublishSpectatorAddress() {
    if (CDisplayState* state = State()) {
        state->SetSpectatorAddress(
            IsListening() ? PageAddress(ShareHost(), QStringLiteral("/live")).toStdString() : std::string());
    }
}

QString CWebDisplay::PageAddress(const QString& host, const QString& page) const {
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(host);
    url.setPort(Port());
    // Appended as text because a page may carry a fragment, as RemotePage does; set as the URL's
    // path, its # would be percent-encoded.
    return url.toString() + page;
}

QStringList CWebDisplay::Addresses() const {
    QStringList addresses;
    if (!IsListening()) {
        return addresses;
    }
    const QString listening = QString::fromStdString(m_settings.Values().webAddress);
    for (const QString& host : listening.isEmpty() ? MachineAddresses() : QStringList{listening}) {
        addresses << PageAddress(host, QStringLiteral("/"));
    }
    return addresses;
}

QUrl CWebDisplay::LocalPage() const {
    const QStringList addresses = Addresses();
    // The loopback address comes last when every interface listens.
    return addresses.isEmpty() ? QUrl() : QUrl(addresses.back());
}

// Asks for the window at each call instead of keeping it, so callers must expect null.
CDisplayState* CWebDisplay::State() {
    CDlg2ndMon* window = m_window();
    return window ? &window->State() : nullptr;
}

SettingsValues CWebDisplay::Settings() const {
    return m_settings.Values();
}

std::optional<CWindowShown> CWebDisplay::Window() {
    CDlg2ndMon* window = m_window();
    if (!window) {
        return std::nullopt;
    }
    return CWindowShown{window->State(), window->AppliedConfig(), window->SponsorPictures(),
                        m_settings.Values().displaySexColorBackground};
}
