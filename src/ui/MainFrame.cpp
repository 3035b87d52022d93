// The hidden main frame: tray icon and menu, display window and dialogs, the remote's commands.
#include "ui/MainFrame.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QSystemTrayIcon>

#include "base/Clock.h"
#include "config/Autostart.h"
#include "config/Log.h"
#include "config/Settings.h"
#include "intake/WindowMessages.h"
#include "platform/Files.h"
#include "record/RecordStatus.h"
#include "results/Application.h"
#include "results/InformationChoices.h"
#include "ui/ConnectionFlow.h"
#include "ui/Dlg2ndMon.h"
#include "ui/Dlg2ndMonConfig.h"
#include "ui/DlgWebDisplay.h"
#include "ui/QtConversions.h"
#include "ui/TrayIcons.h"
#include "ui/TrayMenuPlace.h"
#include "ui/TrayTexts.h"
#include "ui/UserPrompts.h"
#include "ui/WebDisplay.h"

// Ties the program's parts together: connection changes, received lines and recording status come
// in, and go on to the display window, the announcer and the tray. Menu entries, a double-click on
// the icon and some remote commands meet in OnCommand, so they act alike. Create must run before
// the frame is of use; it makes the tray icon, the windows and the web display in that order, and
// Shutdown takes them down so that users go before what they use. The display window may be
// missing, so most paths either test for it or call EnsureWindows first.
CMainFrame::CMainFrame(CApplication& app) : m_app(app), m_state(app.DisplayStateParts()) {
    setObjectName(QStringLiteral("mainFrame"));
    m_delayedResultsTimer.setObjectName(QStringLiteral("timer%1").arg(kDelayedResultsTimerId));
    m_delayedResultsTimer.setInterval(kDelayedResultsIntervalMs);
    connect(&m_delayedResultsTimer, &QTimer::timeout, this, &CMainFrame::FlushDelayedResults);
    m_leftPressTimer.setSingleShot(true);
    // The place was saved at the click, so the menu opens beside the icon even if the mouse has
    // moved on during the wait.
    connect(&m_leftPressTimer, &QTimer::timeout, this, [this] { OpenTrayMenu(m_leftPressAt); });
    BuildMenu();
}

CMainFrame::~CMainFrame() = default;

void CMainFrame::Create() {
    // Decided once, at start. From here on a null m_trayIcon means that there is no notification
    // area, and eventFilter then serves the menu from the display window.
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        m_trayIcon = std::make_unique<QSystemTrayIcon>();
        m_trayIcon->setObjectName(QStringLiteral("trayIcon%1").arg(TrayMenuId()));
        ConnectTray();
    } else {
        WriteLog(0, "No notification area found: the tray menu opens with a right-click on the display "
                    "window");
    }
    // Gives the icon its picture and tooltip, through UpdateTray, before it is shown. The display
    // window does not exist yet and learns the state in EnsureWindows.
    OnConnectionState(CONNECTION_NOT_CONNECTED);
    if (m_trayIcon) {
        m_trayIcon->show();
    }
    EnsureWindows();
    ShowDisplayWindow();
    // The web display gets a function that looks the window up, not a pointer, so it sees null
    // once the window is gone.
    m_webDisplay =
        std::make_unique<CWebDisplay>([this] { return m_displayWindow.get(); },
                                      static_cast<IRemoteCommands&>(*this), m_announcer, m_app.Settings());
    // Connected before ApplySettings, so that a change of relay status during the start already
    // reaches the tray.
    connect(m_webDisplay.get(), &CWebDisplay::relayStatusChanged, this, &CMainFrame::UpdateTray);
    m_webDisplay->ApplySettings();
    m_delayedResultsTimer.start();
}

void CMainFrame::BuildMenu() {
    m_menu = std::make_unique<QMenu>();
    m_menu->setObjectName(QStringLiteral("trayMenu%1").arg(TrayMenuId()));
    // Command 0 marks a separator. The entries whose tick or enabled state changes are remembered,
    // for UpdateMenu to refresh.
    for (const TrayMenuEntry& entry : TrayMenuEntries()) {
        if (entry.command == 0) {
            m_menu->addSeparator();
            continue;
        }
        QAction* action = m_menu->addAction(UiText(entry.text));
        // The command is stored in the action as well as in the handler: a double-click on the
        // icon reads it back from the default action.
        action->setData(entry.command);
        const int command = entry.command;
        connect(action, &QAction::triggered, this, [this, command] { OnCommand(command); });
        if (command == ID_TRAY_DISPLAY) {
            action->setCheckable(true);
            m_displayAction = action;
        } else if (command == ID_TRAY_CONNECTION) {
            m_connectionAction = action;
        } else if (command == ID_TRAY_START_AT_LOGIN) {
            action->setCheckable(true);
            m_startAtLoginAction = action;
        } else if (command == ID_TRAY_WEB_OPEN) {
            m_webOpenAction = action;
        }
    }
    // The first item is the default one, drawn in bold, which a double-click runs.
    m_menu->setDefaultAction(m_menu->actions().front());
    connect(m_menu.get(), &QMenu::aboutToShow, this, &CMainFrame::UpdateMenu);
}

// Runs just before the menu appears, so ticks and greyed entries are read from the current state
// and need no upkeep while the menu is closed.
void CMainFrame::UpdateMenu() {
    EnsureWindows();
    m_displayAction->setChecked(m_displayWindow && m_displayWindow->isVisible());
    m_connectionAction->setEnabled(!m_connectionDialogOpen);
    // The entry is the user's file: it may have been changed since the menu last opened.
    m_startAtLoginAction->setChecked(IsAutostartOn());
    m_webOpenAction->setEnabled(m_webDisplay && m_webDisplay->IsListening());
}

// Called only when there is an icon. The filter goes on the menu here because its branch in
// eventFilter reads the icon's geometry.
void CMainFrame::ConnectTray() {
    connect(m_trayIcon.get(), &QSystemTrayIcon::activated, this, &CMainFrame::OnTrayActivated);
    m_menu->installEventFilter(this);
}

void CMainFrame::OnTrayActivated(QSystemTrayIcon::ActivationReason reason) {
    switch (reason) {
    case QSystemTrayIcon::Context:
        OpenTrayMenu(MenuPlaceBesideIcon());
        break;
    // A single click waits for the double-click time before it opens the menu. With an interval of
    // 400 ms, a second click after 250 ms stops the timer, and only the default command runs.
    case QSystemTrayIcon::Trigger:
        m_leftPressAt = MenuPlaceBesideIcon();
        m_leftPressTimer.start(QApplication::doubleClickInterval());
        break;
    case QSystemTrayIcon::DoubleClick:
        m_leftPressTimer.stop();
        OnCommand(m_menu->defaultAction()->data().toInt());
        break;
    default:
        break;
    }
}

QPoint CMainFrame::MenuPlaceBesideIcon() const {
    const QPoint cursor = QCursor::pos();
    const QScreen* screen = QGuiApplication::screenAt(cursor);
    // No screen holds the cursor, so there is nothing to fit the menu into; it opens at the cursor
    // itself.
    if (screen == nullptr) {
        return cursor;
    }
    // The size hint stands for the menu's size, which is needed before it is shown.
    return TrayMenuPlace(m_trayIcon->geometry(), cursor, m_menu->sizeHint(), screen->geometry());
}

void CMainFrame::OpenTrayMenu(const QPoint& at) {
    m_menu->popup(at);
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    // While the menu is open it takes every click; one on the icon closes it and, as on a closed
    // menu, opens it again.
    if (watched == m_menu.get() && event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        const QPoint at = press->globalPosition().toPoint();
        // Only a press outside the menu and on the icon counts; a press on an entry is left to the
        // menu.
        if (!m_menu->geometry().contains(at) && m_trayIcon->geometry().contains(at)) {
            const auto reason =
                press->button() == Qt::LeftButton ? QSystemTrayIcon::Trigger : QSystemTrayIcon::Context;
            // Put off until control is back in the event loop, so that the menu has handled this
            // press and closed before it is opened again. The event itself is still passed on
            // below.
            QTimer::singleShot(0, this, [this, reason] { OnTrayActivated(reason); });
        }
    }
    // Only a desktop without a notification area needs the menu on the display window.
    if (!m_trayIcon && watched == m_displayWindow.get() && event->type() == QEvent::ContextMenu) {
        OpenTrayMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
        // The request is used up here, so the display window does not handle it too.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void CMainFrame::OnCommand(int command) {
    switch (command) {
    case ID_TRAY_DISPLAY_SETTINGS:
        // The settings dialog is made together with the display window, so both pointers are good
        // after this call.
        EnsureWindows();
        ShowDisplayWindow();
        m_settingsDialog->show();
        m_settingsDialog->raise();
        break;
    case ID_TRAY_CONNECTION:
        // The connection state is passed as a function, to be read when it is needed: it can
        // change while the command runs.
        RunConnectionCommand(nullptr, m_app.Settings(), m_app.Connection(), m_connectionDialogOpen,
                             [this] { return m_connected; });
        break;
    case ID_TRAY_DISPLAY:
    case ID_TRAY_DISPLAY_TOGGLE:
        EnsureWindows();
        ToggleDisplayWindow();
        break;
    case ID_TRAY_WEB_DISPLAY:
        ShowWebDisplayDialog();
        break;
    case ID_TRAY_WEB_OPEN:
        // Tested again although UpdateMenu greys the entry, since the server may have stopped
        // while the menu was open.
        if (m_webDisplay && m_webDisplay->IsListening()) {
            QDesktopServices::openUrl(m_webDisplay->LocalPage());
        }
        break;
    case ID_TRAY_CLEAR_RESULTS:
        EnsureWindows();
        m_displayWindow->State().ClearList();
        break;
    case ID_TRAY_START_AT_LOGIN:
        ToggleStartAtLogin();
        break;
    case ID_TRAY_EXIT:
        Shutdown();
        break;
    case ID_APP_ABOUT:
        emit aboutRequested();
        break;
    default:
        break;
    }
}

void CMainFrame::OnConnectionState(int state) {
    // Kept as well as passed on: a window made later is given this state in EnsureWindows.
    m_connectionState = state;
    m_connected = state == CONNECTION_CONNECTED;
    const SettingsValues settings = m_app.Settings().Values();
    // The log keeps the connection history; operators and tests read it there.
    WriteLog(100, "Tray: %s", TrayToolTip(state, settings.host, settings.port).c_str());
    // The window comes before the tray, because UpdateTray reads the link status from the window's
    // state.
    if (m_displayWindow) {
        m_displayWindow->State().OnConnectionState(state);
    }
    UpdateTray();
}

void CMainFrame::OnRecordStatus(const RecordStatus& status) {
    // An empty note is stored too, which removes an earlier one from the tooltip.
    m_recordNote = RecordPauseNote(status.pause);
    if (!m_recordNote.empty()) {
        WriteLog(100, "Tray: %s", m_recordNote.c_str());
    }
    UpdateTray();
}

void CMainFrame::OnLines(std::span<const ReceivedLine> lines) {
    // One time for the whole batch, so its lines count as received together.
    const std::int64_t now = MonotonicMs();
    for (const ReceivedLine& line : lines) {
        // The announcer takes result lines only, with or without a display window; the window gets
        // the batch whole and in order.
        if (line.message == WM_RESULT_LINE) {
            m_announcer.OnLine(line.text, now);
        }
    }
    if (m_displayWindow) {
        m_displayWindow->OnReceivedLines(lines);
    }
}

// Builds the icon and the tooltip anew from the stored state, so it can be called after any
// change. Without a window the link status is the default one.
void CMainFrame::UpdateTray() {
    const CLinkStatus link = m_displayWindow ? m_displayWindow->State().LinkStatus() : CLinkStatus{};
    const SettingsValues settings = m_app.Settings().Values();
    const std::string relayNote =
        m_webDisplay && m_webDisplay->RelayStopped() ? RelayStoppedNote() : std::string();
    // The text grows from the inside out: connection and link first, then the recording note, then
    // the relay note. It is kept even when there is no icon to show it.
    m_toolTip = UiText(TrayToolTipWithNote(
        TrayToolTipWithNote(
            TrayToolTip(m_connectionState, settings.host, settings.port, LinkStatusText(link)), m_recordNote),
        relayNote));
    if (m_trayIcon) {
        const TrayBadge badge =
            link.freshness == LinkFreshness::Silent ? TrayBadge::Silent : TrayBadge::State;
        m_trayIcon->setIcon(TrayIcon(TrayIconFor(m_connectionState), badge));
        m_trayIcon->setToolTip(m_toolTip);
    }
}

void CMainFrame::OnShowDisplaySettings() {
    // Acts only on an existing dialog; the signal does not create one.
    if (m_settingsDialog) {
        m_settingsDialog->show();
        m_settingsDialog->StartBringForwardTimer();
    }
}

void CMainFrame::OnRefreshInformationChoices() {
    if (m_settingsDialog) {
        m_settingsDialog->RefillInformationChoices();
    }
}

// Can be called at any time, as it makes only what is missing. The window comes first because the
// settings dialog copies its configuration and is linked to it.
void CMainFrame::EnsureWindows() {
    if (!m_displayWindow) {
        m_displayWindow = std::make_unique<CDlg2ndMon>(m_state, m_app.Settings());
        m_displayWindow->installEventFilter(this);
        connect(m_displayWindow.get(), &CDlg2ndMon::showDisplaySettingsRequested, this,
                &CMainFrame::OnShowDisplaySettings);
        connect(m_displayWindow.get(), &CDlg2ndMon::informationChoicesChanged, this,
                &CMainFrame::OnRefreshInformationChoices);
        connect(m_displayWindow.get(), &CDlg2ndMon::linkStatusChanged, this, &CMainFrame::UpdateTray);
        // Brings a new window up to date with the connection changes that came before it was made.
        m_displayWindow->State().OnConnectionState(m_connectionState);
        if (m_runOnlyScreenMode) {
            m_displayWindow->ApplyRunOnlyScreenMode(*m_runOnlyScreenMode);
        }
        // The tray had the default link status until now; from here on it comes from the window.
        UpdateTray();
    }
    // Made after the run-only mode, so that its working copy shows what the window does.
    if (!m_settingsDialog) {
        m_settingsDialog = std::make_unique<CDlg2ndMonConfig>(m_displayWindow->AppliedConfig());
        m_settingsDialog->LinkDisplayWindow(m_displayWindow.get());
    }
}

void CMainFrame::ShowDisplayWindow() {
    m_displayWindow->show();
}

void CMainFrame::ToggleDisplayWindow() {
    m_displayWindow->setVisible(!m_displayWindow->isVisible());
}

void CMainFrame::ToggleStartAtLogin() {
    // Asks the system and not the menu entry, whose tick Qt has already flipped by the time this
    // runs.
    const bool enabling = !IsAutostartOn();
    const bool done = enabling ? EnableAutostart(ExecutablePath()) : DisableAutostart();
    if (!done) {
        const std::string path = AutostartEntryPlace();
        WriteLog(0, "Autostart: %s cannot be %s", path.c_str(), enabling ? "written" : "removed");
        UserPrompts::ShowMessage(nullptr,
                                 UiText(enabling ? kAutostartNotWritten : kAutostartNotRemoved) +
                                     QDir::toNativeSeparators(QString::fromStdString(path)),
                                 UserPrompts::Icon::Exclamation);
    }
    // Read again, so that after a failure the tick goes back to what really holds.
    m_startAtLoginAction->setChecked(IsAutostartOn());
}

void CMainFrame::FlushDelayedResults() {
    if (m_displayWindow) {
        m_displayWindow->State().FlushDelayedResults(FLUSH_DUE);
    }
}

void CMainFrame::ShowWebDisplayDialog() {
    if (!m_webDisplay) {
        return;
    }
    // Made at first use and then kept, so closing it only hides it. It holds a reference to the
    // web display, which must outlive it.
    if (!m_webDialog) {
        m_webDialog = std::make_unique<CDlgWebDisplay>(*m_webDisplay);
    }
    m_webDialog->show();
    m_webDialog->raise();
}

// Carries out a command of the remote. False means that there is no display window or that the
// chosen mode was refused.
bool CMainFrame::Run(const CRemoteCommand& command) {
    if (!m_displayWindow) {
        return false;
    }
    CDisplayState& state = m_displayWindow->State();
    switch (command.action) {
    // Changes nothing: the caller only wants to hear that there is a window.
    case RemoteAction::State:
        break;
    case RemoteAction::Show:
        return state.ChooseInfoMode(command.mode);
    case RemoteAction::Hold:
        state.SetHold(command.on);
        break;
    case RemoteAction::WindowShown:
        // The remote names the wanted state while the command toggles, so it runs only when the
        // two differ. Asking twice for a shown window leaves it shown.
        if (m_displayWindow->isVisible() != command.on) {
            OnCommand(ID_TRAY_DISPLAY_TOGGLE);
        }
        break;
    case RemoteAction::Clear:
        OnCommand(ID_TRAY_CLEAR_RESULTS);
        break;
    case RemoteAction::NextSponsor:
        m_displayWindow->NextSponsorPicture();
        break;
    case RemoteAction::Message:
        state.ShowMessage(command.text, command.seconds);
        break;
    }
    return true;
}

CRemoteStatus CMainFrame::Status() const {
    CRemoteStatus status;
    // Without a window the status keeps its defaults.
    if (!m_displayWindow) {
        return status;
    }
    const CDisplayState& state = m_displayWindow->State();
    status.window = true;
    status.mode = state.InfoMode();
    status.held = state.Held();
    status.visible = m_displayWindow->isVisible();
    status.message = state.Message();
    // Rounded up to whole seconds, so a message still on screen does not report 0: 1 ms gives 1,
    // 2500 ms gives 3, and 0 stays 0.
    status.messageSeconds = static_cast<int>((state.MessageRemainingMs() + 999) / 1000);
    status.sponsorTurns = m_displayWindow->SponsorPicturesTakeTurns();
    status.screens = InformationChoices(&state.RaceInformation());
    return status;
}

void CMainFrame::Shutdown() {
    m_shutDown = true;
    // The log shows that the program ended on purpose, by Exit or a termination signal.
    WriteLog(0, "ENDING BREVANE");
    // The order matters: the web dialog refers to the web display, which looks up the display
    // window, and the settings dialog is linked to that window. The window therefore goes last.
    m_webDialog.reset();
    m_webDisplay.reset();
    m_settingsDialog.reset();
    if (m_displayWindow) {
        // Both calls need the living window, so its content is released and its placement saved
        // before it is deleted.
        m_displayWindow->State().ReleaseDisplayContent();
        m_displayWindow->SaveReducedWindow();
        m_displayWindow.reset();
    }
    m_delayedResultsTimer.stop();
    // A click still waiting for the double-click time would otherwise open the menu during the
    // exit.
    m_leftPressTimer.stop();
    m_menu->hide();
    // Closing the frame takes the icon out of the notification area and ends the event loop.
    m_trayIcon.reset();
    // Queued, because Exit arrives through a menu action: the handler returns first, and the event
    // loop then ends the program.
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}
