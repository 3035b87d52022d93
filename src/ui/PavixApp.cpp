// The application: start-up in its fixed order, and what lives for the whole run.
#include "ui/PavixApp.h"

#include <QApplication>
#include <QDir>
#include <QSessionManager>

#include "base/Clock.h"
#include "base/Language.h"
#include "config/FileLocations.h"
#include "config/IniStore.h"
#include "config/Log.h"
#include "config/RecordSettings.h"
#include "config/Settings.h"
#include "config/SingleInstance.h"
#include "display/ScreenMode.h"
#include "feed/DemoFeed.h"
#include "intake/ConnectionClient.h"
#include "intake/RaceFilters.h"
#include "platform/FileRoom.h"
#include "record/EventRecord.h"
#include "record/RecordFiles.h"
#include "record/RecordTap.h"
#include "ui/AboutDlg.h"
#include "ui/Dlg2ndMon.h"
#include "ui/MainFrame.h"
#include "ui/QtConnectionSink.h"
#include "ui/QtConversions.h"
#include "ui/QtTranslations.h"
#include "ui/TerminationSignals.h"
#include "ui/TrayIcons.h"
#include "ui/TrayTexts.h"
#include "ui/UserPrompts.h"

namespace {

// Until start-up names the application, message boxes carry the project's name.
constexpr const char* kProjectCaption = "Pavix";
constexpr const char* kApplicationName = "Brevane";

constexpr TextPair kAlreadyStarted{
    "L'application Brevane dans le r\xE9pertoire\n    %s\nest d\xE9j\xE0 d\xE9marr\xE9"
    "e...",
    "Application Brevane in directory \n    %s\nis already started..."};

} // namespace

QString AlreadyStartedMessage(const std::string& programFolder) {
    // The folder's name may hold any letter: it joins the text as Unicode, not as Windows-1252.
    return UiText(Tr(kAlreadyStarted))
        .replace(QStringLiteral("%s"), QDir::toNativeSeparators(QString::fromStdString(programFolder)));
}

CPavixApp::CPavixApp(StartOptions options) : m_options(options) {}

CPavixApp::~CPavixApp() {
    ExitInstance();
}

void CPavixApp::ExitInstance() {
    // The thread posts to the frame through the sink: it ends before either goes.
    m_app.Connection().Stop();
    m_app.Connection().SetSink(nullptr);
    m_app.Connection().SetGate(nullptr);
    // The record writes what waits and ends before the frame that listens to it goes.
    m_recordListening.Cancel();
    m_recordTap.reset();
    m_record.reset();
    if (m_demoFeed) {
        m_demoFeed->Stop();
    }
}

void CPavixApp::EndWithTheSession() {
    // At a log-off or shut-down Windows asks every program whether the session may end (Qt's
    // commitDataRequest), then tells it that it does (Qt's aboutToQuit) and ends the process as soon
    // as that returns: the program ends there as Exit does. An event loop that merely returns says
    // aboutToQuit as well, and is no end of the session.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this] { m_sessionEnding = true; });
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        if (!m_sessionEnding) {
            return;
        }
        if (!m_mainFrame->HasShutDown()) {
            WriteLog(0, "The session ends: ending as on Exit");
            m_mainFrame->OnCommand(ID_TRAY_EXIT);
        }
        ExitInstance();
    });
}

bool CPavixApp::InitInstance() {
    // The socket layer needs no start-up here, and nothing depends on hosting controls in dialogs.
    QApplication::setApplicationName(QString::fromLatin1(kProjectCaption));
    // Before any text is shown, the "already started" message included.
    ApplyLanguage();
    if (!AcquireGuard()) {
        return false;
    }
    QApplication::setApplicationName(QString::fromLatin1(kApplicationName));
    // Desktops match the windows with the menu entry by this name (and by the window class, which
    // Qt takes from the application name).
    QGuiApplication::setDesktopFileName(QStringLiteral(BREVANE_APP_ID));
    QApplication::setWindowIcon(TrayIcon(IDI_NOT_CONNECTED));
    // The program lives in the notification area: closing its last window must not end it.
    QApplication::setQuitOnLastWindowClosed(false);
    // From here on a termination signal waits for the event loop, which runs once the frame exists.
    m_terminationSignals = std::make_unique<CTerminationSignals>();

    SetIniPath(GetIniFilePath());
    LoadFilters();
    FailWritesPastTheFileSizeLimit();
    StartRecord();
    if (m_options.demo) {
        StartDemoFeed();
    }

    m_mainFrame = std::make_unique<CMainFrame>(m_app);
    connect(m_mainFrame.get(), &CMainFrame::aboutRequested, this, &CPavixApp::OnAppAbout);
    if (m_record) {
        ListenToResults();
        // Queued to the user-interface thread, and dropped with this object.
        m_record->SetStatusListener(
            [this] { QMetaObject::invokeMethod(this, &CPavixApp::ShowRecordStatus, Qt::QueuedConnection); });
    }
    if (m_options.demo) {
        // The demo's lines are laid out for a large screen; the display configuration on file
        // keeps its own mode.
        m_mainFrame->SetRunOnlyScreenMode(SCREEN_MODE_MAXIMUM);
    }
    m_mainFrame->Create();
    EndOnTerminationSignals();
    EndWithTheSession();

    StartConnection();
    return true;
}

void CPavixApp::ApplyLanguage() {
    SetLanguage(ChosenLanguage(GetIniFilePath()));
    LoadQtTranslations();
}

bool CPavixApp::AcquireGuard() {
    if (AcquireSingleInstance()) {
        return true;
    }
    if (IsPortable()) {
        UserPrompts::ShowMessage(nullptr, AlreadyStartedMessage(GetProgramFolder()),
                                 UserPrompts::Icon::Information);
    }
    return false;
}

void CPavixApp::LoadFilters() {
    // Reads and writes back the start-up keys, writes the log's banner, then hands the filters over.
    m_app.ReadSettingsAtStartup();
}

void CPavixApp::StartRecord() {
    const RecordSettings settings = ReadRecordSettings();
    const std::string folder = RecordFolder();
    // Old days go whether or not today is recorded.
    const std::string today = RecordDay(WallClockNow().seconds);
    for (const std::string& name : RemoveOldRecordFiles(folder, settings.keepDays, today)) {
        WriteLog(25, "Record: %s removed, older than %d days", name.c_str(), settings.keepDays);
    }
    if (!settings.enabled) {
        WriteLog(100, "Record: off (Record/Enabled is 0)");
        return;
    }
    WriteLog(100, "Record: every line and result goes to %s", folder.c_str());
    EventRecordOptions options;
    options.folder = folder;
    m_record = std::make_unique<CEventRecord>(options);
}

void CPavixApp::ShowRecordStatus() {
    if (m_mainFrame && m_record) {
        m_mainFrame->OnRecordStatus(m_record->Status());
    }
}

void CPavixApp::SetRecordAttached(bool attached) {
    if (!m_record || !m_mainFrame) {
        return;
    }
    m_app.Connection().SetSink(attached ? static_cast<CConnectionSink*>(m_recordTap.get())
                                        : m_connectionSink.get());
    if (attached) {
        ListenToResults();
    } else {
        m_recordListening.Cancel();
    }
}

void CPavixApp::ListenToResults() {
    m_recordListening = m_mainFrame->DisplayState().ObserveListedResults(
        [record = m_record.get()](const TagList& tags, int status) { record->OnResultListed(tags, status); });
}

void CPavixApp::StartDemoFeed() {
    m_demoFeed = std::make_unique<CDemoFeed>();
    const int port = m_demoFeed->Start();
    if (port == 0) {
        WriteLog(0, "Demo: the demo race cannot be served on 127.0.0.1");
        return;
    }
    // In memory only: the settings file keeps the user's own host and port, and its own web
    // display settings; the demo's page is served to this machine alone.
    m_app.Settings().Update([port](SettingsValues& values) {
        values.host = "127.0.0.1";
        values.port = port;
        values.webEnabled = true;
        values.webAddress = "127.0.0.1";
    });
}

void CPavixApp::StartConnection() {
    m_connectionSink = std::make_unique<CQtConnectionSink>(*m_mainFrame, m_app.Connection());
    if (m_record) {
        m_recordTap = std::make_unique<CRecordTap>(*m_record, *m_connectionSink);
        m_app.Connection().SetSink(m_recordTap.get());
    } else {
        m_app.Connection().SetSink(m_connectionSink.get());
    }
    // The window's queue holds the thread back, whatever stands between them.
    m_app.Connection().SetGate(m_connectionSink.get());
    m_app.Connection().Start();
}

void CPavixApp::EndOnTerminationSignals() {
    // Once: a second signal meanwhile must not run the shutdown again.
    connect(
        m_terminationSignals.get(), &CTerminationSignals::terminationRequested, m_mainFrame.get(),
        [frame = m_mainFrame.get()](const QString& request) {
            WriteLog(0, "%s received: ending as on Exit", request.toLatin1().constData());
            frame->OnCommand(ID_TRAY_EXIT);
        },
        Qt::SingleShotConnection);
}

void CPavixApp::OnAppAbout() {
    if (m_about) {
        return;
    }
    m_about = new CAboutDlg();
    m_about->setAttribute(Qt::WA_DeleteOnClose);
    m_about->setModal(true);
    m_about->show();
}
