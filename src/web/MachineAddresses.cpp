// The web server's own machine: its addresses and the names it answers for.
#include "web/MachineAddresses.h"

#include <QHostInfo>
#include <QNetworkInterface>

#include "base/RequestHead.h"
#include "base/Tokens.h"
#include "config/Settings.h"

namespace {

// Answers three questions about a connection: whether the peer is this machine, whether the host
// it asked for is one the server answers to, and which group its use is counted under. IsOwn works
// on a stored list of interface addresses that it renews itself, while Serves joins names gathered
// once at construction with the settings passed in. PeerGroup needs no state.
constexpr qint64 kRefreshMs = 10000;

} // namespace

CMachineAddresses::CMachineAddresses() {
    Refresh();
    const QString name = QHostInfo::localHostName().toLower();
    const QString domain = QHostInfo::localDomainName().toLower();
    if (!name.isEmpty()) {
        // Names are stored in lower case and compared exactly, so Serves needs its host in lower
        // case too.
        m_names << name << name + QStringLiteral(".local");
        if (!domain.isEmpty()) {
            m_names << name + '.' + domain;
        }
    }
}

void CMachineAddresses::Refresh() {
    m_addresses = QNetworkInterface::allAddresses();
    for (QHostAddress& address : m_addresses) {
        // A link-local address is compared without its interface.
        address.setScopeId({});
    }
    m_refreshed.start();
}

bool CMachineAddresses::IsOwn(const QHostAddress& peer) {
    bool ok = false;
    const quint32 v4 = peer.toIPv4Address(&ok);
    // An IPv4 peer on a dual-stack socket shows up as a mapped IPv6 address; it is turned back to
    // plain IPv4 to match the interface list.
    QHostAddress plain = ok ? QHostAddress(v4) : peer;
    plain.setScopeId({});
    // Only a miss renews the list, and at most once per kRefreshMs, so many foreign peers do not
    // each cost a scan of the interfaces. A newly gained address can count as foreign for up to 10
    // seconds.
    if (!m_addresses.contains(plain) && m_refreshed.elapsed() > kRefreshMs) {
        Refresh();
    }
    return m_addresses.contains(plain);
}

namespace {

// The share host and the further names of the settings.
bool NamedInSettings(const std::string& host, const SettingsValues& values) {
    if (!values.webShareHost.empty() && HostOfHeader(values.webShareHost) == host) {
        return true;
    }
    for (const std::string& name : SplitTokens(values.webNames, ", ")) {
        if (!name.empty() && HostOfHeader(name) == host) {
            return true;
        }
    }
    return false;
}

} // namespace

bool CMachineAddresses::Serves(const std::string& host, const SettingsValues& settings) const {
    const QString name = QString::fromStdString(host);
    // Strips the brackets of an IPv6 host: "[::1]" has 5 characters, and the 3 from index 1 are
    // "::1".
    const QString bare = name.startsWith('[') ? name.mid(1, name.size() - 2) : name;
    return name.isEmpty() || !QHostAddress(bare).isNull() || name == QLatin1String("localhost") ||
           name.endsWith(QLatin1String(".localhost")) || m_names.contains(name) ||
           NamedInSettings(host, settings);
}

QString PeerGroup(const QHostAddress& peer) {
    bool ok = false;
    const quint32 v4 = peer.toIPv4Address(&ok);
    if (ok) {
        return QHostAddress(v4).toString();
    }
    Q_IPV6ADDR bytes = peer.toIPv6Address();
    // Clears the last 8 of 16 bytes, so one machine changing addresses within its /64 network
    // stays in one group.
    for (int i = 8; i < 16; ++i) {
        bytes[i] = 0;
    }
    return QHostAddress(bytes).toString() + QStringLiteral("/64");
}
