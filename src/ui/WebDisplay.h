#pragma once

#include <functional>
#include <memory>

#include <QObject>
#include <QStringList>
#include <QUrl>

#include "ui/QtFontCatalogue.h"
#include "ui/QtTextMetrics.h"
#include "web/DisplaySource.h"

class CDlg2ndMon;
class CWebServer;

// The browser display as the operator runs it: listening when the settings ask for it, drawing
// from the display window, and started again when the operator changes its settings.
class CWebDisplay : public QObject, private IDisplaySource {
    Q_OBJECT

public:
    // `window` gives the display window, or none while there is none.
    explicit CWebDisplay(std::function<CDlg2ndMon*()> window, QObject* parent = nullptr);
    ~CWebDisplay() override;

    // Listens as the settings say, or stops when they say it is off.
    void ApplySettings();
    void Stop();

    bool IsListening() const;
    // Why the last start failed; empty when it did not.
    QString ErrorText() const;
    quint16 Port() const;
    // What to type into a browser on another device: one address of this machine per network.
    QStringList Addresses() const;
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
    C2ndMonConfig WindowConfig() const override;
    void StartRelay();

    std::function<CDlg2ndMon*()> m_window;
    CQtTextMetrics m_metrics;
    CQtFontCatalogue m_fonts;
    std::unique_ptr<CWebServer> m_server;
    QString m_error;
};
