#pragma once

#include <memory>
#include <string>

#include <QObject>
#include <QPointer>

#include "base/Observers.h"
#include "results/Application.h"

class CAboutDlg;
class CDemoFeed;
class CEventRecord;
class CMainFrame;
class CQtConnectionSink;
class CRecordTap;
class CTerminationSignals;

// How the program was started.
struct StartOptions {
    // Serve the generated race on a free loopback port, connect to it and show it maximised,
    // leaving the settings file's Host, Port and display configuration as they are.
    bool demo = false;
};

// The application: start-up in its fixed order, the About box, and what lives for the whole run.
class CPavixApp : public QObject {
    Q_OBJECT

public:
    explicit CPavixApp(StartOptions options = {});
    ~CPavixApp() override;

    // Start-up. False: end the program at once (another instance runs). True: run the event loop.
    bool InitInstance();

    // The About box, unless one is already open.
    void OnAppAbout();

    CMainFrame* Frame() const { return m_mainFrame.get(); }
    // The event record, null when "[Record] Enabled" is off.
    CEventRecord* Record() const { return m_record.get(); }
    // Takes the record out of the line flow and puts it back, so that a driver can measure the
    // display with and without it in one run.
    void SetRecordAttached(bool attached);

private:
    // The language of the settings file's Language key and the user's locale.
    void ApplyLanguage();
    bool AcquireGuard();
    void LoadFilters();
    void StartRecord();
    void ListenToResults();
    void ShowRecordStatus();
    void StartDemoFeed();
    void StartConnection();
    void EndOnTerminationSignals();
    void EndWithTheSession();
    // Ends the connection thread, the record and the demo; once, whichever comes first of the
    // session's end and the destructor.
    void ExitInstance();

    StartOptions m_options;
    // First, so that everything made from its parts goes before it.
    CApplication m_app;
    std::unique_ptr<CDemoFeed> m_demoFeed;
    std::unique_ptr<CEventRecord> m_record;
    std::unique_ptr<CMainFrame> m_mainFrame;
    std::unique_ptr<CQtConnectionSink> m_connectionSink;
    std::unique_ptr<CRecordTap> m_recordTap;
    // The record hears of every result the display lists.
    CSubscription m_recordListening;
    bool m_sessionEnding = false;
    std::unique_ptr<CTerminationSignals> m_terminationSignals;
    QPointer<CAboutDlg> m_about;
};

// The text shown when a portable program runs already from this folder (a path of the program's,
// UTF-8 with "/"), the folder written as the system writes it ("C:\Timing\Display" on Windows).
QString AlreadyStartedMessage(const std::string& programFolder);
