// The display settings dialog: the operator's edits applied at once to the display window.
#include "ui/Dlg2ndMonConfig.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include "config/DisplaySettingsChoices.h"
#include "config/FileLocations.h"
#include "display/Monitors.h"
#include "intake/RaceFilters.h"
#include "intake/TagList.h"
#include "results/DelayedDisplay.h"
#include "results/InfoModes.h"
#include "results/InformationChoices.h"
#include "ui/AboutDlg.h"
#include "ui/ColourButton.h"
#include "ui/ConfigBitmaps.h"
#include "ui/ControlNames.h"
#include "ui/Dlg2ndMon.h"
#include "ui/Dlg2ndMonConfigTexts.h"
#include "ui/DlgDisplayFilter.h"
#include "ui/FieldChecks.h"
#include "ui/FontList.h"
#include "ui/QtConversions.h"
#include "ui/QtScreenProvider.h"
#include "ui/SpinButton.h"
#include "ui/UserPrompts.h"

namespace {

using namespace ConfigTexts;

constexpr const char* kFallbackFont = "Arial";

// Shared by every use of the file choosers, for the life of the program.
QString& LastConfigFolder() {
    // The reference lets callers assign the folder as well as read it. Load and save share it, so
    // a folder chosen in one is where the other starts, and it stays empty until a file has been
    // chosen in either.
    static QString folder;
    return folder;
}

// Kept apart from the configuration folder, so choosing a picture does not move where layouts are
// loaded and saved.
QString& LastImageFolder() {
    static QString folder;
    return folder;
}

// The layouts shipped in the program folder, to start from.
QString ShippedLayoutsFolder() {
    return UiText(GetProgramFolder() + "/layouts");
}

// Load starts among the shipped layouts until the user has been in a folder of their own.
QString LoadStartFolder() {
    // After a first load or save the remembered folder wins. Before that, a program folder without
    // a layouts subfolder falls back to the data folder.
    if (LastConfigFolder().isEmpty()) {
        return QFileInfo(ShippedLayoutsFolder()).isDir() ? ShippedLayoutsFolder() : UiText(GetDataFolder());
    }
    return LastConfigFolder();
}

// The data folder is the program folder of a portable program; an installed program's folder is
// not the user's to write in.
QString SaveStartFolder() {
    // Loading a shipped layout leaves its folder in LastConfigFolder, so the second test is needed
    // to keep the next save from starting there.
    if (LastConfigFolder().isEmpty() || LastConfigFolder() == ShippedLayoutsFolder()) {
        return UiText(GetDataFolder());
    }
    return LastConfigFolder();
}

// The chooser starts on the current image when it names a folder, else in the last folder.
QString ImageStart(const std::string& sponsorFile) {
    const QString file = UiText(sponsorFile);
    // A name with a slash is used as it stands. A bare "logo.png" with last folder "/pics" becomes
    // "/pics/logo.png"; with no last folder it stays "logo.png". With neither a file nor a folder
    // the result is empty.
    if (file.contains('/') || LastImageFolder().isEmpty()) {
        return file.isEmpty() ? LastImageFolder() : file;
    }
    return LastImageFolder() + "/" + file;
}

// Monitors are numbered from 1 without gaps as far as this count goes: it asks for number 1, 2, 3
// and so on until one is absent. With two monitors the request for number 3 fails and the result
// is 2.
int MonitorCount() {
    int count = 0;
    while (ProgramMonitors().GetMonitorByNumber(count + 1)) {
        ++count;
    }
    return count;
}

// The value goes into the item's user data, which is what currentData and findData work with
// later. Handlers therefore depend on the value and not on the row or the displayed text.
void FillChoices(QComboBox* list, const std::vector<CValueChoice>& choices) {
    for (const CValueChoice& choice : choices) {
        list->addItem(UiText(choice.text), choice.value);
    }
}

} // namespace

// Edits go into the dialog's own copy of the configuration, which is handed to the display window
// as a whole after a change. The order of the calls matters: BuildControls creates the widgets
// that ConnectControls looks up, and Initialise fills them when the signals are already connected,
// so it relies on m_filling to keep the fill from being taken for edits.
CDlg2ndMonConfig::CDlg2ndMonConfig(const C2ndMonConfig& working, QWidget* parent)
    : QDialog(parent), m_working(working), m_helpFolder(GetProgramFolder()) {
    setObjectName("displaySettingsDialog");
    setWindowTitle(UiText(kTitle));
    m_bringForwardTimer = new QTimer(this);
    m_bringForwardTimer->setObjectName(ControlName("timer", kBringForwardTimerId));
    m_bringForwardTimer->setInterval(kBringForwardTimerMs);
    m_bringForwardTimer->setSingleShot(true);
    m_showStateTimer = new QTimer(this);
    m_showStateTimer->setObjectName(ControlName("timer", kShowStateTimerId));
    m_showStateTimer->setInterval(kShowStateTimerMs);
    // Both icons are drawn once here, so the recurring state timer only has to swap them.
    m_shownDot = QIcon(DrawConfigBitmap(ConfigBitmap::GreenDot, kButtonBitmapSide * 2));
    m_hiddenDot = QIcon(DrawConfigBitmap(ConfigBitmap::GreyDot, kButtonBitmapSide * 2));
    InstallQtScreenProvider();
    BuildControls();
    ConnectControls();
    Initialise();
}

CDlg2ndMonConfig::~CDlg2ndMonConfig() = default;

// Signals that also fire when code sets a value are guarded by m_filling, which is read when the
// signal arrives and not when it is connected. Without the guard, filling the first control would
// run ApplyDialog and write the still outdated contents of the others into the configuration.
void CDlg2ndMonConfig::ConnectControls() {
    const auto edited = [this] {
        if (!m_filling) {
            ApplyDialog();
        }
    };
    for (QLineEdit* field : {m_textSizeEdit, m_sponsorHeightEdit, m_textEdit, m_linesEdit,
                             m_sponsorSecondsEdit, m_staleMinutesEdit, m_textMarginEdit}) {
        connect(field, &QLineEdit::textChanged, this, edited);
    }
    for (QCheckBox* box : {m_scaleText, m_staleMark, m_spectatorCode}) {
        connect(box, &QCheckBox::toggled, this, edited);
    }
    connect(m_colour, &CColourButton::colourConfirmed, this, edited);
    for (int i = 0; i < kLinePositionCount; ++i) {
        connect(m_positionButtons[i], &QPushButton::clicked, this,
                [this, i] { SelectPosition(static_cast<LinePosition>(i)); });
    }
    // Wraps a handler in the same m_filling test. The returned lambda copies the member pointer,
    // so it stays valid after this function has returned.
    const auto whenEdited = [this](void (CDlg2ndMonConfig::*handler)()) {
        return [this, handler] {
            if (!m_filling) {
                (this->*handler)();
            }
        };
    };
    connect(m_fontList, &QComboBox::currentIndexChanged, this, whenEdited(&CDlg2ndMonConfig::OnFontChosen));
    connect(m_displayList, &QComboBox::currentIndexChanged, this,
            whenEdited(&CDlg2ndMonConfig::OnDisplayChosen));
    connect(m_informationList, &QComboBox::currentIndexChanged, this,
            whenEdited(&CDlg2ndMonConfig::OnInformationChosen));
    connect(m_delayList, &QComboBox::currentIndexChanged, this, whenEdited(&CDlg2ndMonConfig::OnDelayChosen));
    // Needs no guard: it only updates the help text, so running it during a fill changes no
    // configuration.
    connect(m_keywordList, &QComboBox::currentIndexChanged, this, &CDlg2ndMonConfig::OnKeywordChosen);
    // The radio buttons use clicked, which setChecked does not emit, so RefreshDialog can set them
    // without this handler running.
    connect(m_sponsorTop, &QRadioButton::clicked, this, [this] { OnSponsorSide(false); });
    connect(m_sponsorBottom, &QRadioButton::clicked, this, [this] { OnSponsorSide(true); });

    // Buttons are found by the object name built from their id. An id without a matching widget
    // yields null, and the connection then fails at run time with only a Qt warning, leaving the
    // button without effect.
    const auto button = [this](int id) { return findChild<QAbstractButton*>(ControlName("button", id)); };
    connect(button(kSponsorClearId), &QAbstractButton::clicked, this, &CDlg2ndMonConfig::OnSponsorClear);
    connect(button(kImageId), &QAbstractButton::clicked, this, &CDlg2ndMonConfig::OnChooseImage);
    connect(button(kLoadId), &QAbstractButton::clicked, this, &CDlg2ndMonConfig::OnLoad);
    connect(button(kSaveId), &QAbstractButton::clicked, this, &CDlg2ndMonConfig::OnSave);
    connect(button(kShowId), &QAbstractButton::clicked, this, &CDlg2ndMonConfig::OnShow);
    connect(button(kFilterId), &QAbstractButton::clicked, this, &CDlg2ndMonConfig::OnFilter);
    connect(button(kClearResultsId), &QAbstractButton::clicked, this, &CDlg2ndMonConfig::OnClearResults);
    connect(button(kDummyResultId), &QAbstractButton::clicked, this, &CDlg2ndMonConfig::OnDummyResult);
    connect(button(kCopyId), &QAbstractButton::clicked, this, &CDlg2ndMonConfig::OnCopy);
    connect(button(kHelpId), &QAbstractButton::clicked, this, &CDlg2ndMonConfig::OnHelp);
    connect(button(kCloseId), &QAbstractButton::clicked, this, &CDlg2ndMonConfig::CloseAndApply);
    connect(m_bringForwardTimer, &QTimer::timeout, this, &CDlg2ndMonConfig::OnBringForwardTimer);
    connect(m_showStateTimer, &QTimer::timeout, this, &CDlg2ndMonConfig::OnShowStateTimer);
}

// Runs once, from the constructor. The lists and ranges are filled under m_filling, and
// RefreshDialog may follow only after that, because it selects rows by font name and display mode
// and needs the entries to exist.
void CDlg2ndMonConfig::Initialise() {
    m_version->setText(QString::fromLatin1(VersionText()));
    const int monitors = MonitorCount();
    m_filling = true;
    for (const std::string& entry : DisplayModeEntries(monitors)) {
        m_displayList->addItem(UiText(entry));
    }
    // The mode doubles as the row in the display list, so a configuration made with more monitors
    // has to be brought into the present range before RefreshDialog selects that row.
    m_working.m_displayMode = ClampDisplayMode(m_working.m_displayMode, monitors);
    m_sponsorHeightSpin->SetRange(kSponsorHeightRange.minimum, kSponsorHeightRange.maximum);
    m_textSizeSpin->SetRange(kTextSizeRange.minimum, kTextSizeRange.maximum);
    m_linesSpin->SetRange(kLinesRange.minimum, kLinesRange.maximum);
    m_sponsorSecondsSpin->SetRange(kSponsorSecondsRange.minimum, kSponsorSecondsRange.maximum);
    m_staleMinutesSpin->SetRange(kStaleMinutesRange.minimum, kStaleMinutesRange.maximum);
    m_textMarginSpin->SetRange(kTextMarginRange.minimum, kTextMarginRange.maximum);
    m_selected = LinePosition::TopLeft;
    m_positionButtons[0]->setChecked(true);
    m_colour->SetColour(m_working.Position(m_selected).m_rgb);
    // Must stay inside the guarded part: adding the first font to an empty list makes it current,
    // and OnFontChosen would then replace the configured font with it.
    FillLists();
    m_filling = false;
    RefreshDialog();
    PlaceOnFirstMonitor();
    RefillInformationChoices();
    SelectInformationChoice(m_informationList->itemData(0).toInt());
    m_showStateTimer->start();
}

void CDlg2ndMonConfig::FillLists() {
    FillChoices(m_delayList, DisplayDelayChoices());
    // Keywords are added in catalogue order, one row each, so OnKeywordChosen can use the list row
    // directly as the catalogue index.
    for (size_t row = 0; row < kKeywordCatalogueCount; ++row) {
        m_keywordList->addItem("$$" + UiText(CatalogueKeyword(row)));
    }
    m_keywordList->setCurrentIndex(0);
    // Called directly because setCurrentIndex emits nothing when row 0 is already current, and the
    // help text must be filled in either case.
    OnKeywordChosen();
    m_fontList->addItems(FontListFaces());
}

// Uses the size hint as the dialog's size. Without a first monitor the dialog stays where it is.
void CDlg2ndMonConfig::PlaceOnFirstMonitor() {
    const std::optional<MonitorElement> first = ProgramMonitors().GetMonitorByNumber(1);
    if (!first) {
        return;
    }
    const QSize size = sizeHint();
    move((first->m_rect.Width() - size.width()) / 2, (first->m_rect.Height() - size.height()) / 2);
}

// Until a window is linked the dialog still edits its working configuration, but commands aimed at
// the display do nothing. The signal lets the window move the Information selection;
// SelectInformationChoice does so under m_filling, so the choice is not sent back to the window.
void CDlg2ndMonConfig::LinkDisplayWindow(CDlg2ndMon* window) {
    m_window = window;
    if (m_window) {
        connect(m_window, &CDlg2ndMon::informationChoiceSelected, this,
                &CDlg2ndMonConfig::SelectInformationChoice);
        // The list shows what the display shows, so that the first refill keeps it there.
        SelectInformationChoice(m_window->State().InfoMode());
    }
}

void CDlg2ndMonConfig::SetHelpFolder(std::string folder) {
    m_helpFolder = std::move(folder);
}

// --- Moving values between the working configuration and the controls ---

void CDlg2ndMonConfig::TakeNumericFields() {
    const struct {
        QLineEdit* field;
        CIntegerRange range;
        int& value;
    } fields[] = {
        {m_sponsorHeightEdit, kSponsorHeightRange, m_sponsorHeight},
        {m_textSizeEdit, kTextSizeRange, m_textSize},
        {m_linesEdit, kLinesRange, m_lines},
        {m_sponsorSecondsEdit, kSponsorSecondsRange, m_sponsorSeconds},
        {m_staleMinutesEdit, kStaleMinutesRange, m_staleMinutes},
        {m_textMarginEdit, kTextMarginRange, m_textMargin},
    };
    for (const auto& field : fields) {
        const std::optional<int> value = TakeIntegerField(field.field, field.range);
        if (!value) {
            return;
        }
        field.value = *value;
    }
}

// Collects the controls into the working configuration and passes it on whole. A refused number
// does not stop this: the member still holds its last accepted value and that is applied. The
// font, sponsor side, sponsor files and display mode are not read here, so their handlers must
// store them in m_working before calling this.
void CDlg2ndMonConfig::ApplyDialog() {
    TakeNumericFields();
    // Height, format and colour belong to the selected position only; the other values hold for
    // the whole display. m_selected must therefore still name the position whose values the
    // controls show.
    CPositionStyle& position = m_working.Position(m_selected);
    position.m_height = m_textSize;
    position.m_format = CoreText(m_textEdit->text());
    m_working.m_sponsorHeight = m_sponsorHeight;
    m_working.m_lines = m_lines;
    m_working.m_sponsorSeconds = m_sponsorSeconds;
    m_working.m_staleMinutes = m_staleMinutes;
    m_working.m_textMargin = m_textMargin;
    m_working.m_bScaleTextToLine = m_scaleText->isChecked() ? 1 : 0;
    m_working.m_bStaleMark = m_staleMark->isChecked() ? 1 : 0;
    m_working.m_bSpectatorCode = m_spectatorCode->isChecked() ? 1 : 0;
    position.m_rgb = m_colour->Colour();
    if (m_window) {
        m_window->ApplyDisplayConfig(m_working);
    }
}

// The reverse of ApplyDialog: working configuration to controls. The numeric members are set along
// with the fields, so a later refused entry falls back to the values loaded here and not to those
// of another position or file.
void CDlg2ndMonConfig::RefreshDialog() {
    const CPositionStyle& position = m_working.Position(m_selected);
    m_filling = true;
    m_lines = m_working.m_lines;
    m_textSize = position.m_height;
    m_sponsorHeight = m_working.m_sponsorHeight;
    m_sponsorSeconds = m_working.m_sponsorSeconds;
    m_staleMinutes = m_working.m_staleMinutes;
    m_textMargin = m_working.m_textMargin;
    m_linesEdit->setText(QString::number(m_lines));
    m_textSizeEdit->setText(QString::number(m_textSize));
    m_sponsorHeightEdit->setText(QString::number(m_sponsorHeight));
    m_sponsorSecondsEdit->setText(QString::number(m_sponsorSeconds));
    m_staleMinutesEdit->setText(QString::number(m_staleMinutes));
    m_textMarginEdit->setText(QString::number(m_textMargin));
    m_scaleText->setChecked(m_working.m_bScaleTextToLine != 0);
    m_staleMark->setChecked(m_working.m_bStaleMark != 0);
    m_spectatorCode->setChecked(m_working.m_bSpectatorCode != 0);
    m_colour->SetColour(position.m_rgb);
    // MatchFixedString compares without regard to case. A font this machine lacks is replaced in
    // the working configuration too, so the next apply carries the fallback. If the fallback is
    // not listed either, max turns the -1 of findText into row 0.
    int font = m_fontList->findText(UiText(m_working.m_font), Qt::MatchFixedString);
    if (font < 0) {
        m_working.m_font = kFallbackFont;
        font = std::max(m_fontList->findText(kFallbackFont, Qt::MatchFixedString), 0);
    }
    m_fontList->setCurrentIndex(font);
    m_sponsorTop->setChecked(m_working.m_bSponsorBottom == 0);
    m_sponsorBottom->setChecked(m_working.m_bSponsorBottom != 0);
    m_displayList->setCurrentIndex(m_working.m_displayMode);
    // The guard ends before the format text is set, so that change counts as an edit. QLineEdit
    // emits textChanged only when the text differs, so callers that need an apply in any case call
    // ApplyDialog themselves.
    m_filling = false;
    // Set last: its change notification applies the configuration as it now stands.
    m_textEdit->setText(UiText(position.m_format));
}

void CDlg2ndMonConfig::SelectPosition(LinePosition position) {
    // Stores the controls under the old position before m_selected changes. In the other order the
    // old position's height, format and colour would be written over those of the new one.
    ApplyDialog();
    m_selected = position;
    m_positionButtons[static_cast<int>(position)]->setChecked(true);
    RefreshDialog();
}

// --- Information and delay lists ---

void CDlg2ndMonConfig::RefillInformationChoices() {
    // Read before clear, which resets the current index to -1 and would lose the row to return to.
    const int previous = m_informationList->currentIndex();
    m_filling = true;
    m_informationList->clear();
    FillChoices(m_informationList,
                InformationChoices(m_window ? &m_window->State().RaceInformation() : nullptr));
    m_informationList->setCurrentIndex(RefilledChoiceIndex(previous, m_informationList->count()));
    m_filling = false;
    // The guard suppressed the change signals, so the handler is called once by hand for the final
    // selection. The display thus gets one mode and not the passing ones of clearing and
    // refilling.
    OnInformationChosen();
    // The state keeps the delay in milliseconds, the list in seconds: 10000 looks for the entry
    // with value 10. A delay that is not offered leaves the list's selection as it was.
    const int delaySeconds = m_window ? m_window->State().DisplayDelay() / 1000 : 0;
    const int delay = m_delayList->findData(delaySeconds);
    if (delay >= 0) {
        m_filling = true;
        m_delayList->setCurrentIndex(delay);
        m_filling = false;
    }
}

// Moves the selection without changing the display's mode; a value that is not listed is ignored.
// The flag is cleared at the end and not restored, so calling this in the middle of another
// guarded fill would end that guard early.
void CDlg2ndMonConfig::SelectInformationChoice(int value) {
    const int index = m_informationList->findData(value);
    if (index >= 0) {
        m_filling = true;
        m_informationList->setCurrentIndex(index);
        m_filling = false;
    }
}

void CDlg2ndMonConfig::OnInformationChosen() {
    const int value = m_informationList->currentData().toInt();
    // Values below INFO_RESULTS, and INFO_TIMING, can be selected in the list but do not change
    // the display's mode.
    if (m_window && value >= INFO_RESULTS && value != INFO_TIMING) {
        m_window->State().SetInfoMode(value);
    }
}

void CDlg2ndMonConfig::OnDelayChosen() {
    // Held results can only be released into a display window.
    if (m_window) {
        // The entries hold seconds and the state takes milliseconds, so an entry of 10 is passed
        // as 10000.
        m_window->State().SetDisplayDelay(m_delayList->currentData().toInt() * 1000);
    }
}

// --- Commands ---

void CDlg2ndMonConfig::OnFontChosen() {
    m_working.m_font = CoreText(m_fontList->currentText());
    ApplyDialog();
}

void CDlg2ndMonConfig::OnSponsorSide(bool bottom) {
    m_working.m_bSponsorBottom = bottom ? 1 : 0;
    ApplyDialog();
}

void CDlg2ndMonConfig::OnSponsorClear() {
    // The zero must reach the height field through RefreshDialog before ApplyDialog runs, because
    // ApplyDialog takes the height from the field and would otherwise bring back the old one.
    m_working.m_sponsorHeight = 0;
    m_working.m_sponsorFile.clear();
    m_working.m_sponsorMoreFiles.clear();
    RefreshDialog();
    ApplyDialog();
}

void CDlg2ndMonConfig::OnChooseImage() {
    const QStringList files = UserPrompts::ChooseOpenFiles(
        parentWidget(), UiText(kImageTitle), ImageStart(m_working.m_sponsorFile), UiText(kImageFilter));
    if (files.isEmpty()) {
        return;
    }
    LastImageFolder() = QFileInfo(files.front()).absolutePath();
    // The first picture stays in the key the first version knew, the others follow it.
    m_working.m_sponsorFile = CoreText(files.front());
    // The new choice replaces the whole set. Choosing a single file leaves this list empty, so
    // pictures from an earlier choice do not stay in the rotation.
    m_working.m_sponsorMoreFiles.clear();
    for (const QString& file : files.mid(1)) {
        m_working.m_sponsorMoreFiles.push_back(CoreText(file));
    }
    ApplyDialog();
}

void CDlg2ndMonConfig::OnLoad() {
    const QString file =
        UserPrompts::ChooseOpenFile(nullptr, UiText(kConfigTitle), LoadStartFolder(), UiText(kConfigFilter));
    if (file.isEmpty()) {
        return;
    }
    LastConfigFolder() = QFileInfo(file).absolutePath();
    m_working.LoadDisplayConfig(file.toStdString());
    // The controls must take the loaded values first; applying before that would write the old
    // field contents over the loaded configuration. The explicit apply after it is needed when the
    // loaded format text equals the shown one, as no change signal comes then.
    RefreshDialog();
    ApplyDialog();
}

void CDlg2ndMonConfig::OnSave() {
    const QString file =
        UserPrompts::ChooseSaveFile(nullptr, UiText(kConfigTitle), SaveStartFolder(), UiText(kConfigFilter));
    if (file.isEmpty()) {
        return;
    }
    LastConfigFolder() = QFileInfo(file).absolutePath();
    // Edits have normally reached m_working by now, since each accepted change is applied when it
    // is made. Cancelling the chooser writes nothing.
    m_working.SaveDisplayConfig(WithMonSuffix(file.toStdString()));
    ApplyDialog();
}

void CDlg2ndMonConfig::OnDisplayChosen() {
    // The row is the screen mode itself: 0 is reduced, 1 maximised, and row 3 is full screen on
    // monitor 2. The order of the entries must keep to this.
    m_working.m_displayMode = m_displayList->currentIndex();
    ApplyDialog();
    StartBringForwardTimer();
}

void CDlg2ndMonConfig::OnShow() {
    if (!m_window) {
        return;
    }
    // Stopping and restarting the timer makes the next check of the button's icon come a full
    // interval after the change.
    m_showStateTimer->stop();
    if (m_window->isVisible()) {
        m_window->hide();
    } else {
        m_window->show();
        StartBringForwardTimer();
    }
    m_showStateTimer->start();
}

void CDlg2ndMonConfig::OnFilter() {
    if (m_window) {
        // The dialog is modal: exec returns only when it is closed, while timers and queued lines
        // go on being handled in its event loop.
        CDlgDisplayFilter dialog(m_window->State().Filters().AllRacesFilter(), this);
        dialog.exec();
    }
}

void CDlg2ndMonConfig::OnClearResults() {
    if (m_window) {
        m_window->State().ClearList();
    }
}

void CDlg2ndMonConfig::OnDummyResult() {
    if (m_window) {
        m_window->State().AddDummyResult();
    }
}

void CDlg2ndMonConfig::OnKeywordChosen() {
    const int row = m_keywordList->currentIndex();
    if (row >= 0) {
        m_keywordHelp->setText(UiText(CatalogueDescription(static_cast<size_t>(row))));
    }
}

void CDlg2ndMonConfig::OnCopy() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr) {
        return;
    }
    // Copies the keyword with its "$$" prefix and then moves the focus to the format field, so a
    // paste goes straight into the text being edited.
    clipboard->setText(m_keywordList->currentText());
    m_textEdit->setFocus(Qt::OtherFocusReason);
}

void CDlg2ndMonConfig::OnHelp() {
    // Holding Ctrl turns the help button into a step through the information modes; no help file
    // is opened then.
    if (QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier)) {
        StepInformationMode();
        return;
    }
    const QString path = UiText(m_helpFolder + HelpFileName(CurrentLanguage()));
    if (QFileInfo::exists(path)) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
        return;
    }
    UserPrompts::ShowMessage(this, UiText(kHelpMissing) + path, UserPrompts::Icon::Exclamation);
}

void CDlg2ndMonConfig::StepInformationMode() {
    if (!m_window) {
        return;
    }
    CDisplayState& state = m_window->State();
    const int next = NextInformationMode(state.InfoMode(), state.RaceInformation().RaceCount());
    // SetInfoMode changes the display, and SelectInformationChoice then only makes the list
    // follow. The list's own handler stays out of it, so the mode is set once.
    state.SetInfoMode(next);
    SelectInformationChoice(next);
}

// --- Showing, hiding and the timers ---

void CDlg2ndMonConfig::StartBringForwardTimer() {
    // Starting a running timer begins its interval anew, so several quick changes lead to one
    // raise after the last of them.
    m_bringForwardTimer->start();
}

void CDlg2ndMonConfig::OnBringForwardTimer() {
    m_bringForwardTimer->stop();
    if (!m_window) {
        return;
    }
    // A hidden window is shown here as well, so choosing a display mode also brings back a window
    // that had been hidden.
    if (m_window->isVisible()) {
        m_window->raise();
    } else {
        m_window->show();
    }
}

// Visibility is polled, so the icon also follows a window shown or hidden by other means than the
// button, at most about one interval late.
void CDlg2ndMonConfig::OnShowStateTimer() {
    if (m_window) {
        m_show->setIcon(m_window->isVisible() ? m_shownDot : m_hiddenDot);
    }
}

// Only hides the dialog: the object, its working configuration and its link to the window remain
// for the next time it is shown.
void CDlg2ndMonConfig::CloseAndApply() {
    ApplyDialog();
    hide();
}

// QDialog calls this for Enter on a default button. The base version is not called, so no dialog
// result is set and accepted is not emitted.
void CDlg2ndMonConfig::accept() {
    CloseAndApply();
}

// Escape and the title bar's close button arrive here through QDialog. They do not undo anything:
// edits are applied as they are made, so this closes in the same way as accept.
void CDlg2ndMonConfig::reject() {
    CloseAndApply();
}
