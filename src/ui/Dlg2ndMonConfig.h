#pragma once

#include <array>
#include <string>

#include <QDialog>
#include <QIcon>
#include <QPointer>

#include "config/DisplayConfig.h"

class CColourButton;
class CDlg2ndMon;
class CSpinButton;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;
class QToolButton;
class QVBoxLayout;

// The operator's control panel for the results display: it edits a working copy of the display
// configuration and applies every change at once to the linked display window, which shows and
// saves it. Modeless; closing it applies the edits and only hides it. Controls are named after
// their ids ("edit1047", "button1048", "combo1003").
class CDlg2ndMonConfig : public QDialog {
    Q_OBJECT

public:
    // Timers are named after their ids ("timer5474").
    static constexpr int kBringForwardTimerId = 5474;
    static constexpr int kBringForwardTimerMs = 100;
    static constexpr int kShowStateTimerId = 5475;
    static constexpr int kShowStateTimerMs = 300;

    static constexpr int kHintId = 1004;
    static constexpr int kHelpId = 1010;
    static constexpr int kLinesId = 1060;
    static constexpr int kLinesSpinId = 1062;
    static constexpr int kFontId = 1071;
    static constexpr int kSponsorHeightId = 1067;
    static constexpr int kSponsorHeightSpinId = 1072;
    static constexpr int kImageId = 1073;
    static constexpr int kSponsorTopId = 1076;
    static constexpr int kSponsorBottomId = 1077;
    static constexpr int kSponsorClearId = 1078;
    // Buttons kFirstPositionId + i select LinePosition i.
    static constexpr int kFirstPositionId = 1048;
    static constexpr int kTextSizeId = 1045;
    static constexpr int kTextSizeSpinId = 1046;
    static constexpr int kColourId = 1063;
    static constexpr int kTextId = 1047;
    static constexpr int kKeywordsId = 1068;
    static constexpr int kKeywordHelpId = 1070;
    static constexpr int kCopyId = 1069;
    static constexpr int kLoadId = 1058;
    static constexpr int kSaveId = 1059;
    static constexpr int kDisplayId = 1003;
    static constexpr int kInformationId = 1011;
    static constexpr int kDelayId = 1018;
    static constexpr int kShowId = 1008;
    static constexpr int kFilterId = 1014;
    static constexpr int kClearResultsId = 1065;
    static constexpr int kDummyResultId = 1066;
    static constexpr int kCloseId = 1;
    static constexpr int kVersionId = 1021;
    // Controls of the keys added since the first version.
    static constexpr int kScaleTextId = 1079;
    static constexpr int kStaleMarkId = 1080;
    static constexpr int kStaleMinutesId = 1081;
    static constexpr int kStaleMinutesSpinId = 1082;
    static constexpr int kSponsorSecondsId = 1083;
    static constexpr int kSponsorSecondsSpinId = 1084;
    static constexpr int kTextMarginId = 1085;
    static constexpr int kTextMarginSpinId = 1086;
    static constexpr int kSpectatorCodeId = 1087;

    // Created hidden, not yet linked, with its initialisation done.
    explicit CDlg2ndMonConfig(const C2ndMonConfig& working, QWidget* parent = nullptr);
    ~CDlg2ndMonConfig() override;

    // The display window the edits are applied to. Its Information choice requests reach the
    // dialog from then on.
    void LinkDisplayWindow(CDlg2ndMon* window);

    // Takes the controls into the working configuration and applies it to the display window.
    void ApplyDialog();
    // Puts the working configuration into the controls.
    void RefreshDialog();
    // Rebuilds the Information list (race list changed).
    void RefillInformationChoices();
    // Selects the Information entry with this value without applying it.
    void SelectInformationChoice(int value);
    // Brings the display window forward in a moment (or shows it).
    void StartBringForwardTimer();

    const C2ndMonConfig& WorkingConfig() const { return m_working; }
    LinePosition SelectedPosition() const { return m_selected; }
    // Where the help document is looked for; the program folder unless set.
    void SetHelpFolder(std::string folder);

    void accept() override;
    void reject() override;

private:
    // The bitmap buttons' pictures, in pixels; drawn at twice the size for sharp scaling.
    static constexpr int kButtonBitmapSide = 20;

    void BuildControls();
    QHBoxLayout* BuildTopRow();
    QGroupBox* BuildGlobalGroup();
    QGroupBox* BuildSponsorGroup();
    QGroupBox* BuildLineItemsGroup();
    QGroupBox* BuildKeywordGroup();
    QVBoxLayout* BuildCommandColumn();
    void ConnectControls();
    void Initialise();
    void FillLists();
    void PlaceOnFirstMonitor();

    void TakeNumericFields();
    void SelectPosition(LinePosition position);
    void OnFontChosen();
    void OnSponsorSide(bool bottom);
    void OnSponsorClear();
    void OnChooseImage();
    void OnLoad();
    void OnSave();
    void OnDisplayChosen();
    void OnInformationChosen();
    void OnDelayChosen();
    void OnShow();
    void OnFilter();
    void OnClearResults();
    void OnDummyResult();
    void OnKeywordChosen();
    void OnCopy();
    void OnHelp();
    void StepInformationMode();
    void OnBringForwardTimer();
    void OnShowStateTimer();
    void CloseAndApply();

    C2ndMonConfig m_working;
    LinePosition m_selected = LinePosition::TopLeft;
    int m_textSize = 0;
    int m_sponsorHeight = 0;
    int m_lines = 8;
    int m_sponsorSeconds = 0;
    int m_staleMinutes = 0;
    int m_textMargin = 0;
    // Guarded: the display window may go first at exit.
    QPointer<CDlg2ndMon> m_window;
    std::string m_helpFolder;
    // Set while the dialog itself fills its controls: their change notifications are no edits.
    bool m_filling = false;

    QLabel* m_hint = nullptr;
    QToolButton* m_help = nullptr;
    QLineEdit* m_linesEdit = nullptr;
    CSpinButton* m_linesSpin = nullptr;
    QComboBox* m_fontList = nullptr;
    QCheckBox* m_scaleText = nullptr;
    QCheckBox* m_staleMark = nullptr;
    QCheckBox* m_spectatorCode = nullptr;
    QLineEdit* m_staleMinutesEdit = nullptr;
    CSpinButton* m_staleMinutesSpin = nullptr;
    QLineEdit* m_textMarginEdit = nullptr;
    CSpinButton* m_textMarginSpin = nullptr;
    QLineEdit* m_sponsorHeightEdit = nullptr;
    CSpinButton* m_sponsorHeightSpin = nullptr;
    QRadioButton* m_sponsorTop = nullptr;
    QRadioButton* m_sponsorBottom = nullptr;
    QLineEdit* m_sponsorSecondsEdit = nullptr;
    CSpinButton* m_sponsorSecondsSpin = nullptr;
    std::array<QPushButton*, kLinePositionCount> m_positionButtons{};
    QLineEdit* m_textSizeEdit = nullptr;
    CSpinButton* m_textSizeSpin = nullptr;
    CColourButton* m_colour = nullptr;
    QLineEdit* m_textEdit = nullptr;
    QComboBox* m_keywordList = nullptr;
    QLabel* m_keywordHelp = nullptr;
    QComboBox* m_displayList = nullptr;
    QComboBox* m_informationList = nullptr;
    QComboBox* m_delayList = nullptr;
    QToolButton* m_show = nullptr;
    QLabel* m_version = nullptr;
    // The Show button's dots, drawn once.
    QIcon m_shownDot;
    QIcon m_hiddenDot;
    QTimer* m_bringForwardTimer = nullptr;
    QTimer* m_showStateTimer = nullptr;
};
