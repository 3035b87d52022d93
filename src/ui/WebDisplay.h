#pragma once

#include <functional>
#include <memory>

#include <QObject>
#include <QStringList>
#include <QUrl>

#include "ui/QtFontCatalogue.h"
#include "ui/QtTextMetrics.h"
#include "web/DisplaySource.h"
#include "web/RemoteCommands.h"

class CAnnouncer;
class CDlg2ndMon;
class CWebServer;

// The browser display as the operator runs it: listening when the settings ask for it, drawing
// from the display window, and started again when the operator changes its settings.
class CWebDisplay : public QObject, private IDisplaySource {
    Q_OBJECT

public:
    // `window` gives the display window, or none while there is none; `remote` carries out the
    // commands of the operator's remote; `announcer` is what the speaker's screen shows;
    // `settings` say how it listens and what the pages carry.
    CWebDisplay(std::function<CDlg2ndMon*()> window, IRemoteCommands& remote, const CAnnouncer& announcer,
                CProgramSettings& settings, QObject* parent = nullptr);
    ~CWebDisplay() override;

    // Listens as the settings say, or stops when they say it is off.
    void ApplySettings();
    // The settings it listens by; its dialog changes them.
    CProgramSettings& ProgramSettings() const { return m_settings; }
    // Turns the remote on or off and gives it the settings' token, without a restart: pages
    // stay open, and an old token stops working at once.
    void ApplyRemoteSettings();
    bool IsRemoteOn() const;
    // The remote's page with its key in the fragment ("/control#..."), which no browser sends on.
    QString RemotePage() const;
    void Stop();

    bool IsListening() const;
    // Why the last start failed; empty when it did not.
    QString ErrorText() const;
    quint16 Port() const;
    // What to type into a browser on another device: one address of this machine per network.
    QStringList Addresses() const;
    // The hosts the addresses can name: this machine's addresses on its networks, its name, then
    // the loopback address (the listening address alone when it listens on one).
    QStringList Hosts() const;
    // The host the handed-out addresses name: the operator's choice, else the first listed.
    QString ShareHost() const;
    // Tells the display window's state the spectators' page's address, for the screens' QR
    // code: after a start, and when the operator chose another host.
    void PublishSpectatorAddress();
    // The address of a page ("/live", "/control#...") of this server at that host.
    QString PageAddress(const QString& host, const QString& page) const;
    // The page on this machine, for the tray's "open in the browser".
    QUrl LocalPage() const;
    CWebServer* Server() const { return m_server.get(); }
    // Publishing to the relay is on and stopped now.
    bool RelayStopped() const;

signals:
    void stateChanged();
    // Publishing to the relay stopped or resumed.
    void relayStatusChanged();

private:
    CDisplayState* State() override;
    std::optional<CWindowShown> Window() override;
    SettingsValues Settings() const override;
    void StartRelay();

    std::function<CDlg2ndMon*()> m_window;
    IRemoteCommands& m_remote;
    const CAnnouncer& m_announcer;
    CProgramSettings& m_settings;
    CQtTextMetrics m_metrics;
    CQtFontCatalogue m_fonts;
    std::unique_ptr<CWebServer> m_server;
    QString m_error;
};
