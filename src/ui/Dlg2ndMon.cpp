// The results window the public sees: it holds the display state, forwards events and paints it.
#include "ui/Dlg2ndMon.h"

#include <algorithm>
#include <string_view>

#include <QApplication>
#include <QBackingStore>
#include <QCloseEvent>
#include <QCursor>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

#include "base/Clock.h"
#include "base/Windows1252.h"
#include "config/IniStore.h"
#include "config/Log.h"
#include "config/Settings.h"
#include "display/DisplayPainter.h"
#include "display/FontFace.h"
#include "display/ListOnScreen.h"
#include "display/Monitors.h"
#include "display/ScreenColours.h"
#include "display/ScreenMode.h"
#include "display/ScreenPainter.h"
#include "image/DibImage.h"
#include "ui/DialogUnits.h"
#include "ui/QtCanvas.h"
#include "ui/QtConversions.h"
#include "ui/QtFontCatalogue.h"
#include "ui/QtScreenProvider.h"
#include "ui/UserPrompts.h"

namespace {

// The window's layout is drawn in dialog units of this font.
constexpr const char* kTemplateFontFace = "Verdana";
constexpr int kTemplateFontPoints = 8;
// With base units of 8 by 16 pixels this becomes 732 by 580: 366 * 8 / 4 and 290 * 16 / 8.
const QRect kTemplateClientUnits(0, 0, 366, 290);
const QRect kCloseButtonUnits(352, 3, 12, 12);

} // namespace

CDlg2ndMon::CDlg2ndMon(CDisplayState& state, const CProgramSettings& settings, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_state(state), m_settings(settings) {
    setObjectName("displayWindow");
    // Qt no longer clears the window before a paint event, so paintEvent has to cover every pixel
    // of the region it is given.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The native window is cleared to the screens' own background, never to white.
    QPalette background = palette();
    background.setColor(QPalette::Window, ToQColor(kBackgroundColour));
    setPalette(background);
    setAutoFillBackground(true);

    InstallQtScreenProvider();
    const CDialogBaseUnits base =
        DialogBaseUnits(DialogFont(kTemplateFontFace, kTemplateFontPoints, logicalDpiY()));
    resize(DialogUnitsToPixels(kTemplateClientUnits, base).size());
    CreateCloseButton();
    m_closeButton->setGeometry(DialogUnitsToPixels(kCloseButtonUnits, base));
    m_handleHeight = m_settings.Values().reducedHandleHeight;
    // The window starts reduced, so a stored mode 0 places nothing: the button follows the strip now.
    m_closeButton->setVisible(ShowsCloseButton(m_handleHeight));
    // The timers and the close button exist before ShowIn hands this window to the state, because
    // host calls such as StartRefreshTimer use them through their pointers.
    m_endOfListTimer = MakeTimer(kEndOfListTimerId, kEndOfListTimerMs);
    m_settingsTimer = MakeTimer(kSettingsTimerId, kSettingsTimerMs);
    m_refreshTimer = MakeTimer(kRefreshTimerId, kRefreshTimerMs);
    m_listFrameTimer = new QTimer(this);
    // One shot per burst: ListChanged starts it again when something new has come.
    m_listFrameTimer->setSingleShot(true);
    connect(m_listFrameTimer, &QTimer::timeout, this, &CDlg2ndMon::ShowListChanges);
    m_sponsorTimer = MakeTimer(kSponsorTimerId, 0);
    m_sponsorTimer->setSingleShot(true);
    // The timer fires once per switch. Painting picks the picture for the current time, and the
    // next switch is then scheduled, if there is one.
    connect(m_sponsorTimer, &QTimer::timeout, this, [this] {
        update(ToQRect(m_layout.sponsorRect));
        ScheduleSponsorSwitch();
    });
    m_shown = m_state.ShowIn(static_cast<CDisplayStateHost&>(*this));
    connect(m_endOfListTimer, &QTimer::timeout, this, [this] { m_state.OnEndOfListTimer(); });
    connect(m_settingsTimer, &QTimer::timeout, this, [this] { m_state.OnSettingsTimer(); });
    // The state moves on first, so that the repaint shows what this tick changed.
    connect(m_refreshTimer, &QTimer::timeout, this, [this] {
        m_state.OnRefreshTimer();
        RefreshInformationScreen();
    });
    m_linkTimer = MakeTimer(kLinkTimerId, kLinkTimerMs);
    connect(m_linkTimer, &QTimer::timeout, this, [this] { m_state.OnLinkTimer(); });
    m_linkTimer->start();
    RunStartup();
}

CDlg2ndMon::~CDlg2ndMon() = default;

// The window owns the timer, and the name, such as "timer5" for id 5, lets it be found among its
// children. It is returned stopped.
QTimer* CDlg2ndMon::MakeTimer(int id, int intervalMs) {
    auto* timer = new QTimer(this);
    timer->setObjectName(QString("timer%1").arg(id));
    timer->setInterval(intervalMs);
    return timer;
}

void CDlg2ndMon::RunStartup() {
    m_config = NewUserDisplayConfig();
    m_config.LoadDisplayConfig({});
    // The font is checked against the installed ones before the configuration is applied, so
    // layout and painting use the validated face.
    m_config.m_font = ValidateFontFace(m_config.m_font, CQtFontCatalogue());
    // This comes before the configuration is applied, because SetScreenMode passes m_reducedRect
    // on as the place of the reduced window.
    RestoreReducedRect();
    ApplyDisplayConfig(m_config);
    m_endOfListTimer->start();
    m_settingsTimer->start();
    ApplyDisplayConfig(m_config);
}

void CDlg2ndMon::RestoreReducedRect() {
    using namespace SettingsKeys;
    const int top = ReadIniInt(kReducedWindow, "Top", 0);
    const int left = ReadIniInt(kReducedWindow, "Left", 0);
    // The right edge serves only to tell whether a rectangle was saved: with no keys stored, right
    // - left is 0 and the window is not moved.
    const int right = ReadIniInt(kReducedWindow, "Right", 0);
    // Only the saved position comes back; the size stays the template's.
    if (m_settings.Values().useLastReducedPosition && right - left > 0) {
        move(left, top);
    }
    // Read after the move, so the rectangle has the restored position.
    m_reducedRect = ToRect(geometry());
    m_reducedRect = ApplyReducedInnerSize(m_reducedRect, ReadIniString(k2Mon, kReducedInnerSize, "<none>"));
}

void CDlg2ndMon::ApplyDisplayConfig(const C2ndMonConfig& config) {
    m_sponsors.Apply(config.SponsorFiles(), config.m_sponsorSeconds);
    ScheduleSponsorSwitch();
    m_state.SetSilenceMinutes(config.m_staleMinutes);
    SetScreenMode(config.m_displayMode);
    // SetScreenMode may resize the window, and resizeEvent then lays it out with the old
    // configuration. The layout is therefore computed again below, once the new one is in place.
    m_config = config;
    // The version is part of the list's look, so rows remembered as drawn under the earlier
    // configuration no longer count as up to date.
    ++m_configVersion;
    UpdateLayout();
    update();
    SaveAppliedConfig();
}

void CDlg2ndMon::ApplyRunOnlyScreenMode(int mode) {
    // Noted before the configuration is applied, because SaveAppliedConfig, which runs at the end
    // of that, reads it to keep this mode out of the settings.
    m_runOnlyMode = CRunOnlyMode{mode, m_config.m_displayMode};
    C2ndMonConfig config = m_config;
    config.m_displayMode = mode;
    ApplyDisplayConfig(config);
}

void CDlg2ndMon::SaveAppliedConfig() {
    C2ndMonConfig stored = m_config;
    // While the run-only mode is still the one in use, the user's own is written in its place:
    // with mode 2 shown and 0 stored, the settings keep 0.
    if (m_runOnlyMode && m_config.m_displayMode == m_runOnlyMode->shown) {
        stored.m_displayMode = m_runOnlyMode->stored;
    } else {
        // A mode chosen in the dialog is the user's own.
        m_runOnlyMode.reset();
    }
    stored.SaveDisplayConfig({});
}

void CDlg2ndMon::ScheduleSponsorSwitch() {
    // No value means that no switch is coming. The timer is then stopped, so that a countdown left
    // from an earlier set of pictures does not fire.
    if (const std::optional<std::int64_t> due = m_sponsors.MsToNextSwitch(MonotonicMs())) {
        m_sponsorTimer->start(static_cast<int>(*due));
    } else {
        m_sponsorTimer->stop();
    }
}

bool CDlg2ndMon::SponsorPicturesTakeTurns() const {
    return m_sponsors.MsToNextSwitch(MonotonicMs()).has_value();
}

void CDlg2ndMon::NextSponsorPicture() {
    m_sponsors.Skip(MonotonicMs());
    update(ToQRect(m_layout.sponsorRect));
    // Starting the timer again replaces the countdown that belonged to the skipped picture.
    ScheduleSponsorSwitch();
}

void CDlg2ndMon::UpdateLayout() {
    // The layout follows from the window's size, the handle height and the configuration, so it
    // must be computed again after a change to any of them. The state learns the number of lines
    // here too.
    m_layout = ComputeWindowLayout(ToRect(rect()), m_handleHeight, m_config);
    m_state.SetLines(m_config.m_lines);
}

void CDlg2ndMon::SaveReducedWindow() {
    // A window placed otherwise for this run only (the demo shows it maximised) has no reduced
    // rectangle to keep.
    if (m_config.m_displayMode != SCREEN_MODE_REDUCED || m_screenMode != SCREEN_MODE_REDUCED) {
        return;
    }
    const Rect window = ToRect(geometry());
    // The four edges are gathered and written in one go.
    CIniBatch batch;
    batch.WriteInt(SettingsKeys::kReducedWindow, "Top", window.top);
    batch.WriteInt(SettingsKeys::kReducedWindow, "Bottom", window.bottom);
    batch.WriteInt(SettingsKeys::kReducedWindow, "Left", window.left);
    batch.WriteInt(SettingsKeys::kReducedWindow, "Right", window.right);
    WriteIniBatch(batch);
}

void CDlg2ndMon::closeEvent(QCloseEvent* event) {
    SaveReducedWindow();
    m_state.ReleaseDisplayContent();
    QWidget::closeEvent(event);
}

void CDlg2ndMon::resizeEvent(QResizeEvent* event) {
    UpdateLayout();
    // isVisibleTo asks whether the button would show if the window did. isVisible would be false
    // in a hidden window, and the button would keep its old place after a resize there.
    if (m_closeButton->isVisibleTo(this)) {
        m_closeButton->move(width() - m_closeButton->width(), 0);
    }
    QWidget::resizeEvent(event);
}

void CDlg2ndMon::CreateCloseButton() {
    m_closeButton = new QPushButton("x", this);
    m_closeButton->setObjectName(QString("button%1").arg(kCloseButtonId));
    // Without focus the button cannot be pressed by a key meant for the window.
    m_closeButton->setFocusPolicy(Qt::NoFocus);
    connect(m_closeButton, &QPushButton::clicked, this, &CDlg2ndMon::FadeOut);

    m_fade = new QPropertyAnimation(this, "windowOpacity", this);
    m_fade->setDuration(kFadeOutMs);
    m_fade->setStartValue(1.0);
    m_fade->setEndValue(0.0);
    connect(m_fade, &QPropertyAnimation::finished, this, [this] {
        // The window is hidden, not closed, so closeEvent does not run: the display content stays
        // and the position is not saved here.
        hide();
        // Shown again by the tray's Display command, fully opaque.
        setWindowOpacity(1.0);
    });
}

void CDlg2ndMon::FadeOut() {
    if (m_fade->state() != QAbstractAnimation::Running) {
        m_fade->start();
    }
}

void CDlg2ndMon::SetScreenMode(int mode) {
    const SettingsValues settings = m_settings.Values();
    CScreenModeInputs inputs;
    inputs.reducedRect = m_reducedRect;
    inputs.primaryArea = PrimaryScreenArea();
    inputs.reducedHandleHeight = settings.reducedHandleHeight;
    inputs.topMostWhenReduced = settings.topMostWhenReduced;

    // The change is only worked out here; the window is touched further down, when there is a
    // placement.
    const CScreenModeChange change = ChangeScreenMode(m_screenMode, mode, inputs, ProgramMonitors());
    for (int missing : change.missingMonitors) {
        WriteLog(0, "Can't get information on Monitor %d !", missing);
    }
    // Without a placement the window, the handle height and m_screenMode all stay as they were.
    // Monitors that could not be read have been logged by then.
    if (!change.placement) {
        return;
    }
    const CScreenPlacement& placement = *change.placement;
    // Set before the geometry, because the resize event that may follow lays the window out with
    // this height.
    m_handleHeight = placement.handleHeight;
    setGeometry(ToQRect(placement.windowRect));
    if (placement.closeButtonShown) {
        // Moved after setGeometry, since width() must be the new one: a window 732 wide puts a
        // button 24 wide at 708.
        m_closeButton->move(width() - m_closeButton->width(), 0);
    }
    m_closeButton->setVisible(placement.closeButtonShown);
    if (placement.stayOnTop != StayOnTop::Unchanged) {
        SetStayOnTop(placement.stayOnTop == StayOnTop::Set);
    }
    m_screenMode = placement.mode;
}

void CDlg2ndMon::SetStayOnTop(bool stayOnTop) {
    // Leaving early when nothing changes spares the window from being re-created and flickering.
    if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) == stayOnTop) {
        return;
    }
    // Changing a window flag re-creates the native window, which hides it.
    const bool wasVisible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, stayOnTop);
    if (wasVisible) {
        show();
    }
}

void CDlg2ndMon::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_pressPosition = event->position().toPoint();
    }
    QWidget::mousePressEvent(event);
}

void CDlg2ndMon::mouseMoveEvent(QMouseEvent* event) {
    // The move starts once the pointer really moves, so that a double-click still arrives.
    if (m_pressPosition && (event->buttons() & Qt::LeftButton) &&
        (event->position().toPoint() - *m_pressPosition).manhattanLength() >=
            QApplication::startDragDistance()) {
        // Forgotten before the move begins, so that further mouse events of the same press do not
        // start another one.
        m_pressPosition.reset();
        if (windowHandle()) {
            windowHandle()->startSystemMove();
        }
    }
    QWidget::mouseMoveEvent(event);
}

void CDlg2ndMon::mouseDoubleClickEvent(QMouseEvent* event) {
    // The first press of the pair left its position behind; dropping it keeps a small movement
    // after the double-click from dragging the window.
    m_pressPosition.reset();
    emit showDisplaySettingsRequested();
    QWidget::mouseDoubleClickEvent(event);
}

namespace {

std::string_view View(const QByteArray& bytes) {
    // The view borrows the array's bytes and must not outlive it.
    return std::string_view(bytes.constData(), static_cast<size_t>(bytes.size()));
}

} // namespace

void CDlg2ndMon::OnResultLine(const QByteArray& line) {
    m_state.OnResultLine(View(line));
}

void CDlg2ndMon::OnInfoLine(const QByteArray& line) {
    m_state.OnInfoLine(View(line));
}

void CDlg2ndMon::OnReceivedLines(std::span<const ReceivedLine> lines) {
    m_state.OnReceivedLines(lines);
}

void CDlg2ndMon::wheelEvent(QWheelEvent* event) {
    // One notch turns as many rows as the desktop scrolls text by; turning away from the user
    // goes back towards older results.
    const int notches = event->angleDelta().y() / QWheelEvent::DefaultDeltasPerStep;
    if (notches != 0 && m_state.InfoMode() == INFO_RESULTS) {
        // With 3 lines per notch, a delta of 240 is 2 notches and scrolls by -6. The other screens
        // have no rows to scroll, so the wheel does nothing there.
        m_state.ScrollList(-notches * QApplication::wheelScrollLines());
    }
    event->accept();
}

void CDlg2ndMon::Repaint(Erase) {
    // Every paint fills its own background, so erasing needs nothing more.
    update();
}

void CDlg2ndMon::ListChanged() {
    // A hidden list needs no paint, and a timer already running will show this change along with
    // the earlier ones.
    if (!m_listVisible || m_listFrameTimer->isActive()) {
        return;
    }
    // Shown once the lines already queued are in, so that a burst moves the rows once.
    const std::int64_t sincePaint = m_lastListPaintMs ? MonotonicMs() - *m_lastListPaintMs : kListFrameMs;
    // The wait is what remains of kListFrameMs since the last list paint. When more time has
    // passed the difference is negative and becomes 0, which fires as soon as the event loop is
    // free. A list never painted counts as a full frame ago.
    m_listFrameTimer->start(static_cast<int>(std::max<std::int64_t>(kListFrameMs - sincePaint, 0)));
}

CScreenFrame CDlg2ndMon::CurrentFrame() {
    // Made anew at each call, because the sponsor picture depends on the moment.
    return MakeScreenFrame(ToRect(rect()), m_handleHeight, m_config, m_sponsors.At(MonotonicMs()));
}

CListLook CDlg2ndMon::ListLook() const {
    // Whatever else the rows are drawn with changes with the configuration, the sex colours
    // setting or the resolution.
    const bool sexColours = m_settings.Values().displaySexColorBackground;
    const auto style =
        (m_configVersion << 16) | (static_cast<std::uint64_t>(logicalDpiY()) << 1) | (sexColours ? 1u : 0u);
    // The style packs the sex colours into bit 0, the resolution from bit 1 and the configuration
    // version from bit 16: version 1 at 96 dpi with colours is 65536 + 192 + 1 = 65729. A
    // difference in any of them makes another look.
    return {m_layout.listRect, m_layout.lineHeight, style};
}

bool CDlg2ndMon::ListMayScroll(const CScreenFrame& frame, const CListLook& look) const {
    const QRect rows = ToQRect(look.RowsRect());
    // Scrolling moves pixels as they stand, so anything lying over the rows would be dragged along
    // with them. The close button is checked here and the painted overlays below.
    if (!isVisible() || m_state.InfoMode() != INFO_RESULTS ||
        (m_closeButton->isVisible() && m_closeButton->geometry().intersects(rows))) {
        return false;
    }
    const std::vector<Rect> overlays = ListOverlays(m_state, frame);
    return std::none_of(overlays.begin(), overlays.end(),
                        [&](const Rect& overlay) { return ToQRect(overlay).intersects(rows); });
}

void CDlg2ndMon::ShowListChanges() {
    const CScreenFrame frame = CurrentFrame();
    const CListLook look = ListLook();
    // The plan compares the rows noted as painted with those that should show now, and asks for a
    // full repaint, a scroll, single rows or nothing.
    const CListUpdate plan =
        m_listOnScreen.Plan(look, RowsShown(m_state, frame, m_listVisible), ListMayScroll(frame, look));
    if (plan.all) {
        update(ToQRect(m_layout.listRect));
        return;
    }
    // A positive count moves the rows up: 2 rows of 30 pixels shift the picture by -60. Qt itself
    // asks for a repaint of the strip this uncovers.
    if (plan.scrollRows != 0) {
        // The X server moves what it shows; only the rows that come in are drawn and sent.
        scroll(0, -plan.scrollRows * look.lineHeight, ToQRect(look.RowsRect()));
        // The record of painted rows must shift together with the pixels, or the next plan would
        // compare rows with the wrong places.
        m_listOnScreen.Scrolled(plan.scrollRows);
    }
    // Qt gathers these requests into one paint event.
    for (const int row : plan.rows) {
        update(ToQRect(look.RowRect(row)));
    }
}

void CDlg2ndMon::NotePaintedRows(const QRegion& painted, const CScreenFrame& frame) {
    const CListLook look = ListLook();
    const bool results = m_state.InfoMode() == INFO_RESULTS;
    // On another screen the rows are left empty, so each list row painted over is forgotten below
    // and gets drawn again when the results return.
    const std::vector<CListRow> rows =
        results ? RowsShown(m_state, frame, m_listVisible) : std::vector<CListRow>{};
    QRegion overlays;
    for (const Rect& overlay : ListOverlays(m_state, frame)) {
        overlays += ToQRect(overlay);
    }
    for (int row = 0; row < look.Rows(); ++row) {
        const QRect rect = ToQRect(look.RowRect(row));
        if (!painted.intersects(rect)) {
            continue;
        }
        // A row counts as shown only when the paint covered all of it and no overlay touches it. A
        // row painted in part may mix old and new pixels, so it is forgotten and the next plan
        // cannot rely on it.
        const bool whole = (QRegion(rect) - painted).isEmpty() && !overlays.intersects(rect);
        if (whole && row < static_cast<int>(rows.size())) {
            m_listOnScreen.Painted(look, row, rows[static_cast<size_t>(row)]);
        } else {
            m_listOnScreen.Forget(row);
        }
    }
}

void CDlg2ndMon::ShowList(bool visible) {
    if (m_listVisible != visible) {
        m_listVisible = visible;
        update(ToQRect(m_layout.listRect));
    }
}

void CDlg2ndMon::StartRefreshTimer() {
    m_refreshTimer->start();
}

void CDlg2ndMon::StopRefreshTimer() {
    m_refreshTimer->stop();
}

void CDlg2ndMon::SelectInformationChoice(int value) {
    emit informationChoiceSelected(value);
}

void CDlg2ndMon::RefillInformationChoices() {
    emit informationChoicesChanged();
}

void CDlg2ndMon::ReleaseSponsorImage() {
    m_sponsors.Release();
    // With the pictures released there is nothing to switch to, so the pending switch is cancelled
    // and the band repainted without them.
    m_sponsorTimer->stop();
    update(ToQRect(m_layout.sponsorRect));
}

void CDlg2ndMon::ShowWarning(std::string_view text) {
    UserPrompts::ShowMessage(this, UiText(text), UserPrompts::Icon::Exclamation);
}

void CDlg2ndMon::LinkStatusChanged() {
    update(ToQRect(m_layout.staleRect));
    emit linkStatusChanged();
}

bool CDlg2ndMon::IsAltHeldOverWindow() const {
    // The keyboard is asked for its present state, since the modifiers of the last event may be
    // out of date when the window has no focus.
    return isVisible() && QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier) &&
           rect().contains(mapFromGlobal(QCursor::pos()));
}

void CDlg2ndMon::RefreshInformationScreen() {
    // The band's picture does not change between ticks.
    QRect area = rect();
    if (m_sponsors.HasPicture()) {
        const int band = m_layout.sponsorRect.Height();
        // Only the edge at the band moves: in a window 580 high with a band of 80 at the bottom,
        // the last row goes from 579 to 499, which leaves 500 rows to repaint.
        if (m_config.m_bSponsorBottom != 0) {
            area.setBottom(area.bottom() - band);
        } else {
            area.setTop(area.top() + band);
        }
    }
    update(area);
}

void CDlg2ndMon::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    QtCanvas canvas(painter, m_paintCache);
    const CScreenFrame frame = CurrentFrame();
    // The sex colours setting is read at every paint, so a change shows with the next one.
    const CLineStyle lineStyle{m_config, m_flagImages, m_settings.Values().displaySexColorBackground};
    PaintDisplay(canvas, frame, m_state, lineStyle, CListPaint{m_listVisible});
    if (m_state.InfoMode() == INFO_RESULTS && m_listVisible) {
        // Noted only when the rows were really drawn; ListChanged spaces its next update from this
        // moment.
        m_lastListPaintMs = MonotonicMs();
    }
    // A grab paints into a picture of its own: the screen still shows what it showed.
    if (backingStore() != nullptr && painter.paintEngine()->paintDevice() == backingStore()->paintDevice()) {
        // Only the event's region reached the screen, so only the rows within it are judged.
        NotePaintedRows(event->region(), frame);
    }
    m_paintCache.EndPaint();
}
