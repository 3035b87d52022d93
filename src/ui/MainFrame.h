#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>

#include <QObject>
#include <QPoint>
#include <QString>
#include <QSystemTrayIcon>
#include <QTimer>

#include "intake/ReceivedLine.h"
#include "results/Announcer.h"
#include "results/DisplayState.h"
#include "web/RemoteCommands.h"

class CApplication;
class CDlg2ndMon;
class CDlg2ndMonConfig;
class CDlgWebDisplay;
class CWebDisplay;
class QAction;
class QMenu;
struct RecordStatus;

// The hidden main frame: it owns the tray icon and its menu, the results display window and the
// display settings dialog, shows the connection state in the tray and releases delayed results
// every 50 ms; it carries out the commands of the operator's remote. Everything here runs on the
// user-interface thread.
class CMainFrame : public QObject, private IRemoteCommands {
    Q_OBJECT

public:
    static constexpr int kDelayedResultsTimerId = 9558;
    static constexpr int kDelayedResultsIntervalMs = 50;

    // The application's parts outlive the frame.
    explicit CMainFrame(CApplication& app);
    ~CMainFrame() override;
    CMainFrame(const CMainFrame&) = delete;
    CMainFrame& operator=(const CMainFrame&) = delete;

    // Puts the icon in the notification area (or, without one, the menu on the display window),
    // creates and shows the display window and starts the delayed-results timer.
    void Create();
    // Before Create: the display window shows in this screen mode for this run only.
    void SetRunOnlyScreenMode(int mode) { m_runOnlyScreenMode = mode; }

    // A command of the tray menu (or the double-click's), by number.
    void OnCommand(int command);
    // The connection thread's reports: its state, and the lines it read, in batches that go to
    // the speaker's screen and to the display window, or are dropped there when there is none.
    void OnConnectionState(int state);
    void OnLines(std::span<const ReceivedLine> lines);
    // The event record's state: while it is paused the tooltip says why.
    void OnRecordStatus(const RecordStatus& status);
    // The display window's requests to its frame.
    void OnShowDisplaySettings();
    void OnRefreshInformationChoices();

    // Creates the display window and the settings dialog when missing; both start hidden.
    void EnsureWindows();

    // What the display window shows, for as long as the frame lives: a window made again shows
    // the same state, and whoever observes it keeps observing.
    CDisplayState& DisplayState() { return m_state; }
    CDlg2ndMon* DisplayWindow() const { return m_displayWindow.get(); }
    CDlg2ndMonConfig* SettingsDialog() const { return m_settingsDialog.get(); }
    CWebDisplay* WebDisplay() const { return m_webDisplay.get(); }
    const CAnnouncer& Announcer() const { return m_announcer; }
    CDlgWebDisplay* WebDisplayDialog() const { return m_webDialog.get(); }
    bool IsConnected() const { return m_connected; }
    // While the connection dialog runs its menu item is greyed.
    void SetConnectionDialogOpen(bool open) { m_connectionDialogOpen = open; }
    bool HasTrayIcon() const { return m_trayIcon != nullptr; }
    // True once Exit (or what ends the program as Exit does) has run.
    bool HasShutDown() const { return m_shutDown; }
    QString ToolTip() const { return m_toolTip; }
    QMenu* TrayMenu() const { return m_menu.get(); }

    // Opens the tray menu at a screen point, brought up to date first.
    void OpenTrayMenu(const QPoint& at);

signals:
    // The About command, which the application object handles.
    void aboutRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMenu();
    void UpdateMenu();
    // The icon and tooltip from the connection state and, with a display window, its link's status.
    void UpdateTray();
    void ConnectTray();
    void OnTrayActivated(QSystemTrayIcon::ActivationReason reason);
    QPoint MenuPlaceBesideIcon() const;
    void ShowDisplayWindow();
    void ToggleDisplayWindow();
    void ToggleStartAtLogin();
    void Shutdown();
    void FlushDelayedResults();
    void ShowWebDisplayDialog();
    // The operator's remote, through the tray's and the dialog's own operations.
    bool Run(const CRemoteCommand& command) override;
    CRemoteStatus Status() const override;

    std::unique_ptr<QMenu> m_menu;
    QAction* m_displayAction = nullptr;
    QAction* m_connectionAction = nullptr;
    QAction* m_startAtLoginAction = nullptr;
    QAction* m_webOpenAction = nullptr;
    std::unique_ptr<QSystemTrayIcon> m_trayIcon;
    CApplication& m_app;
    CDisplayState m_state;
    std::unique_ptr<CDlg2ndMon> m_displayWindow;
    // Declared after the display window, which it is linked to, so that it goes first.
    std::unique_ptr<CDlg2ndMonConfig> m_settingsDialog;
    // Draws from the display window; stopped before the window goes.
    std::unique_ptr<CWebDisplay> m_webDisplay;
    std::unique_ptr<CDlgWebDisplay> m_webDialog;
    QTimer m_delayedResultsTimer;
    // A left press waits for a possible second one before the menu opens.
    QTimer m_leftPressTimer;
    QPoint m_leftPressAt;
    std::string m_recordNote;
    QString m_toolTip;
    int m_connectionState = 0;
    std::optional<int> m_runOnlyScreenMode;
    // The speaker's screen: every result line, whether or not a display window takes it.
    CAnnouncer m_announcer;
    bool m_connected = false;
    bool m_shutDown = false;
    bool m_connectionDialogOpen = false;
};
