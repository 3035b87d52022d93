#pragma once

#include <optional>

#include <QWidget>

#include "base/Rect.h"
#include "config/DisplayConfig.h"
#include "display/WindowLayout.h"

class QPropertyAnimation;
class QPushButton;
class QTimer;

// The results window the public sees: reduced and movable, maximised, or full screen on a chosen
// monitor.
class CDlg2ndMon : public QWidget {
    Q_OBJECT

public:
    // The close button's control id names its widget.
    static constexpr int kCloseButtonId = 1064;
    static constexpr int kFadeOutMs = 200;

    explicit CDlg2ndMon(QWidget* parent = nullptr);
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
    const CWindowLayout& Layout() const { return m_layout; }

    // Keeps the window's rectangle in section "ReducedWindow" when the applied configuration is
    // reduced; a maximised or full-screen window leaves the saved rectangle alone.
    void SaveReducedWindow();

signals:
    // A double-click on the window: the shell opens the display settings.
    void showDisplaySettingsRequested();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void RunStartup();
    void RestoreReducedRect();
    void UpdateLayout();
    void CreateCloseButton();
    void FadeOut();
    void SetStayOnTop(bool stayOnTop);

    int m_screenMode = 0;
    Rect m_reducedRect;
    int m_handleHeight = 0;
    C2ndMonConfig m_config;
    CWindowLayout m_layout;
    QPushButton* m_closeButton = nullptr;
    QPropertyAnimation* m_fade = nullptr;
    // Where a left press started, until it turns into a window move.
    std::optional<QPoint> m_pressPosition;
};
