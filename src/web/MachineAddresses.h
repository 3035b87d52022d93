#pragma once

#include <string>

#include <QElapsedTimer>
#include <QHostAddress>
#include <QList>
#include <QString>

#include "config/Settings.h"

// What the web server knows of the machine it runs on: its own addresses (those of its network
// interfaces, 127.0.0.1 and ::1 among them), whose clients are the operator's and get room others
// cannot take, and the names it answers for, so that a page of another site whose name was made to
// lead here (DNS rebinding) is not answered. Other addresses of 127/8 are other peers: only a
// program that picks its source address on purpose uses them.
class CMachineAddresses {
public:
    CMachineAddresses();

    // The interfaces are looked at again now and then: an address the machine takes later counts.
    bool IsOwn(const QHostAddress& peer);
    // A Host header's host (lower case, no port, see RequestHead.h) the server answers for: any
    // address written as one, "localhost" and names below it, the machine's name with or without
    // its domain or ".local", the share host and the names of Names in [Web] of the settings; an
    // empty one (no Host header: HTTP/1.0 programs) too.
    bool Serves(const std::string& host, const SettingsValues& settings) const;

private:
    void Refresh();

    QList<QHostAddress> m_addresses;
    QElapsedTimer m_refreshed;
    QStringList m_names;
};

// The peers that share limits: an IPv4 address, or the /64 prefix of an IPv6 address (one device
// or one network's share of addresses); an IPv4 address written as IPv6 counts as IPv4.
QString PeerGroup(const QHostAddress& peer);
