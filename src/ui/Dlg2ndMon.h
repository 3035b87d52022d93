#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include <QWidget>

#include "base/Rect.h"
#include "config/DisplayConfig.h"
#include "display/ListOnScreen.h"
#include "display/ScreenPainter.h"
#include "display/SponsorPictures.h"
#include "display/WindowLayout.h"
#include "image/FlagImages.h"
#include "intake/ReceivedLine.h"
#include "results/DisplayHost.h"
#include "results/DisplayState.h"
#include "ui/QtPaintCache.h"

class DibImage;
class QPainter;
class QPropertyAnimation;
class QRegion;
class QPushButton;
class QTimer;

// The results window the public sees: reduced and movable, maximised, or full screen on a chosen
// monitor. It owns the display state, forwards lines, timer ticks and the wheel to it, and paints
// from it.
class CDlg2ndMon : public QWidget, private CDisplayStateHost {
    Q_OBJECT

public:
    // The close button's control id names its widget.
    static constexpr int kCloseButtonId = 1064;
    static constexpr int kFadeOutMs = 200;
    // Timers are named after their ids ("timer5886").
    static constexpr int kEndOfListTimerId = 5886;
    static constexpr int kEndOfListTimerMs = 1000;
    static constexpr int kSettingsTimerId = 8559;
    static constexpr int kSettingsTimerMs = 5000;
    static constexpr int kRefreshTimerId = 8454;
    static constexpr int kRefreshTimerMs = 250;
    // While lines stream in, the list is repainted at most 25 times a second, smooth enough for a
    // results screen, so that received lines rarely wait for a paint to end.
    static constexpr int kListFrameMs = 40;
    // Single shot, due when the sponsor band's next picture is.
    static constexpr int kSponsorTimerId = 8460;
    // A link without lines turns silent in time.
    static constexpr int kLinkTimerId = 8461;
    static constexpr int kLinkTimerMs = 1000;

    // Shows that state while the window lives; the state and the settings outlive it.
    CDlg2ndMon(CDisplayState& state, const CProgramSettings& settings, QWidget* parent = nullptr);
    ~CDlg2ndMon() override;

    // Places the window for a screen mode (0 reduced, 1 maximum, n >= 2 full screen on monitor
    // n - 1); the current mode again changes nothing.
    void SetScreenMode(int mode);
    int ScreenMode() const { return m_screenMode; }
    Rect ReducedRect() const { return m_reducedRect; }
    int HandleHeight() const { return m_handleHeight; }

    // Makes a display configuration current: sponsor image, screen mode, the window's areas and
    // line height, a repaint, and the configuration saved to section "2Mon".
    void ApplyDisplayConfig(const C2ndMonConfig& config);
    const C2ndMonConfig& AppliedConfig() const { return m_config; }
    // Shows the window in this screen mode for this run only (the demo shows it maximised): the
    // applied configuration takes the mode, so the settings dialog shows what the window does,
    // while section "2Mon" keeps its own mode until another is applied.
    void ApplyRunOnlyScreenMode(int mode);
    const CWindowLayout& Layout() const { return m_layout; }
    bool HasSponsorImage() const { return m_sponsors.HasPicture(); }
    // The band's pictures in their turn: the pages drawn as the window show the same.
    CSponsorPictures& SponsorPictures() { return m_sponsors; }
    // Several sponsor pictures take turns in the band.
    bool SponsorPicturesTakeTurns() const;
    // The band's next picture now, for a whole turn.
    void NextSponsorPicture();

    // Keeps the window's rectangle in section "ReducedWindow" when the applied configuration is
    // reduced; a maximised or full-screen window leaves the saved rectangle alone.
    void SaveReducedWindow();

    CDisplayState& State() { return m_state; }
    const CDisplayState& State() const { return m_state; }
    bool IsListVisible() const { return m_listVisible; }
    // Brings the list on the screen up to the state now, without waiting for the next list frame:
    // moves the rows that only moved and asks for a paint of those that differ.
    void ShowListChanges();

public slots:
    // One received line from the connection, as Windows-1252 bytes. Reachable as a queued call
    // from another thread; lines are handled in the order they were posted.
    void OnResultLine(const QByteArray& line);
    // One information line ("NFO..."), the same way.
    void OnInfoLine(const QByteArray& line);

public:
    // Lines the connection read together, taken through the list in one pass and shown with one
    // repaint.
    void OnReceivedLines(std::span<const ReceivedLine> lines);

signals:
    // A double-click on the window: the shell opens the display settings.
    void showDisplaySettingsRequested();
    // For the display settings dialog, when it is open: select the Information entry with this
    // value without applying it.
    void informationChoiceSelected(int value);
    // The race list changed: the dialog rebuilds its Information entries.
    void informationChoicesChanged();
    // The link to the timing software became live, silent or lost: the tray says so.
    void linkStatusChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // What the display state asks of its window.
    void Repaint(Erase erase) override;
    void ListChanged() override;
    void ShowList(bool visible) override;
    void StartRefreshTimer() override;
    void StopRefreshTimer() override;
    void SelectInformationChoice(int value) override;
    void RefillInformationChoices() override;
    void ReleaseSponsorImage() override;
    void ShowWarning(std::string_view text) override;
    bool IsAltHeldOverWindow() const override;
    void LinkStatusChanged() override;

    CScreenFrame CurrentFrame();
    CListLook ListLook() const;
    // Whether the rows may be moved on the screen: nothing else is drawn over them.
    bool ListMayScroll(const CScreenFrame& frame, const CListLook& look) const;
    // What a paint of `painted` left in each row of the list.
    void NotePaintedRows(const QRegion& painted, const CScreenFrame& frame);
    QTimer* MakeTimer(int id, int intervalMs);
    void RefreshInformationScreen();
    void RunStartup();
    // The applied configuration into section "2Mon", with the stored mode while a run-only mode
    // stands.
    void SaveAppliedConfig();
    void RestoreReducedRect();
    // Repaints the sponsor band when its next picture is due.
    void ScheduleSponsorSwitch();
    void UpdateLayout();
    void CreateCloseButton();
    void FadeOut();
    void SetStayOnTop(bool stayOnTop);

    int m_screenMode = 0;
    Rect m_reducedRect;
    int m_handleHeight = 0;
    C2ndMonConfig m_config;
    struct CRunOnlyMode {
        int shown = 0;
        int stored = 0;
    };
    std::optional<CRunOnlyMode> m_runOnlyMode;
    CWindowLayout m_layout;
    CSponsorPictures m_sponsors;
    CFlagImages m_flagImages{FlagFolder()};
    CQtPaintCache m_paintCache;
    // Counts the configurations applied: the rows on the screen were drawn under one of them.
    std::uint64_t m_configVersion = 0;
    CListOnScreen m_listOnScreen;
    CDisplayState& m_state;
    const CProgramSettings& m_settings;
    CSubscription m_shown;
    bool m_listVisible = false;
    QPushButton* m_closeButton = nullptr;
    QTimer* m_endOfListTimer = nullptr;
    QTimer* m_settingsTimer = nullptr;
    QTimer* m_refreshTimer = nullptr;
    QTimer* m_listFrameTimer = nullptr;
    QTimer* m_sponsorTimer = nullptr;
    QTimer* m_linkTimer = nullptr;
    // When the list was last painted (MonotonicMs); none before the first paint.
    std::optional<std::int64_t> m_lastListPaintMs;
    QPropertyAnimation* m_fade = nullptr;
    // Where a left press started, until it turns into a window move.
    std::optional<QPoint> m_pressPosition;
};
