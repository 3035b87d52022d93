// The display settings dialog's controls and their arrangement: the hint and help along the top,
// the Global, Sponsor Line, Line Items and keyword groups on the left, the command column on the
// right, the version along the bottom.
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/ColourButton.h"
#include "ui/ConfigBitmaps.h"
#include "ui/ControlNames.h"
#include "ui/Dlg2ndMonConfig.h"
#include "ui/Dlg2ndMonConfigTexts.h"
#include "ui/QtConversions.h"
#include "ui/SpinButton.h"

namespace {

using namespace ConfigTexts;

// Qt would otherwise derive the time from the length of the text; every tip set through SetTip
// stays up for 15 seconds.
constexpr int kTipDurationMs = 15000;

// The label gets no object name; a label that code must find later is wrapped in Named, as the
// hint and the keyword help are.
QLabel* MakeLabel(const TextPair& text, QWidget* parent) {
    return new QLabel(UiText(text), parent);
}

// Hands the same pointer back with its own type, so a control can be created, named and stored in
// one expression. The kind is a family and not a class: check boxes, radio buttons, tool buttons
// and the colour button all go under "button".
template <typename Widget> Widget* Named(Widget* widget, const char* kind, int id) {
    widget->setObjectName(ControlName(kind, id));
    return widget;
}

// Nothing is connected here. For a button whose pointer the caller does not keep in a member, such
// as Load, Save or Copy, the object name is the way to find it again among the dialog's children.
QPushButton* MakeButton(const TextPair& text, int id, QWidget* parent) {
    return Named(new QPushButton(UiText(text), parent), "button", id);
}

QComboBox* MakeList(int id, QWidget* parent) {
    auto* list = Named(new QComboBox(parent), "combo", id);
    // The width follows the minimum contents length set next and not the entries, so a long entry
    // put in later cannot widen the dialog.
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    list->setMinimumContentsLength(10);
    return list;
}

// A digits-only field with its spin button beside it.
QLineEdit* MakeNumberField(int id, QWidget* parent) {
    auto* edit = Named(new QLineEdit(parent), "edit", id);
    // The pattern also accepts an empty field, so a user can clear it before typing a new number,
    // and it sets no limit on the count of digits. Code that reads the field has to cope with
    // both. The edit owns the validator.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edit));
    // Room for five digits plus 12 pixels for frame and margins, measured with the font the edit
    // has now. It limits the width only: a longer number scrolls.
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance("00000") + 12);
    return edit;
}

// The row has no parent yet; the layout it is added to takes it over. Zero spacing makes the spin
// button touch its field, so that the two look like one control.
QHBoxLayout* NumberRow(QLineEdit* edit, CSpinButton* spin) {
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->addWidget(edit);
    row->addWidget(spin);
    return row;
}

void SetTip(QWidget* widget, const TextPair& tip) {
    widget->setToolTip(UiText(tip));
    widget->setToolTipDuration(kTipDurationMs);
}

} // namespace

// Creates the controls and nests their layouts, but neither fills nor connects them. The control
// pointers are null until this has run, so whatever uses them must come later. It may run only
// once, because a widget accepts a single top-level layout.
void CDlg2ndMonConfig::BuildControls() {
    // Made in this order, which is also the order the tab key goes through them.
    QHBoxLayout* top = BuildTopRow();
    auto* upper = new QHBoxLayout;
    upper->addWidget(BuildGlobalGroup());
    // The stretch of 1 gives spare width to the sponsor group, while the Global group keeps its
    // preferred width.
    upper->addWidget(BuildSponsorGroup(), 1);

    auto* left = new QVBoxLayout;
    left->addLayout(upper);
    left->addWidget(BuildLineItemsGroup());
    left->addWidget(BuildKeywordGroup());
    // Takes up the spare height, so the groups stay together at the top when the command column is
    // the taller side.
    left->addStretch();

    auto* body = new QHBoxLayout;
    body->addLayout(left, 1);
    body->addLayout(BuildCommandColumn());

    m_version = Named(new QLabel(this), "static", kVersionId);
    m_version->setFrameShape(QFrame::StyledPanel);

    // Constructing the layout on the dialog installs it; the nested layouts built above get their
    // owner as they are added.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(body);
    layout->addWidget(m_version);
}

// The hint in bold and the help button.
QHBoxLayout* CDlg2ndMonConfig::BuildTopRow() {
    m_hint = Named(MakeLabel(kHint, this), "static", kHintId);
    // Works on a copy of the label's font, so family and size stay as they are and only the weight
    // changes.
    QFont bold = m_hint->font();
    bold.setWeight(QFont::Bold);
    m_hint->setFont(bold);
    m_help = Named(new QToolButton(this), "button", kHelpId);
    m_help->setAutoRaise(true);
    m_help->setIcon(DrawConfigBitmap(ConfigBitmap::InformationSign, kButtonBitmapSide * 2));
    // The picture is requested at 40 and shown at 20; without this line the style's default icon
    // size would apply.
    m_help->setIconSize(QSize(kButtonBitmapSide, kButtonBitmapSide));
    SetTip(m_help, kHelpTip);
    auto* top = new QHBoxLayout;
    // The hint takes all spare width, which pushes the help button to the right edge.
    top->addWidget(m_hint, 1);
    top->addWidget(m_help);
    return top;
}

// Lines, text margin, font and the switches that concern the whole screen.
QGroupBox* CDlg2ndMonConfig::BuildGlobalGroup() {
    // The controls are created as children of the box, and the grid at the end only arranges them.
    // Creating a control at another place in this method therefore changes the tab order, while
    // moving its addWidget line changes only where it appears.
    auto* global = new QGroupBox(UiText(kGlobal), this);
    m_linesEdit = MakeNumberField(kLinesId, global);
    // The spin button is given its edit on construction, so the field has to be created first. The
    // other number fields follow the same pattern.
    m_linesSpin = Named(new CSpinButton(m_linesEdit, global), "spin", kLinesSpinId);
    m_fontList = MakeList(kFontId, global);
    // Raises the minimum of 10 characters from MakeList, to leave more room for font names.
    m_fontList->setMinimumContentsLength(16);
    m_scaleText = Named(new QCheckBox(UiText(kScaleText), global), "button", kScaleTextId);
    SetTip(m_scaleText, kScaleTextTip);
    m_staleMark = Named(new QCheckBox(UiText(kStaleMark), global), "button", kStaleMarkId);
    SetTip(m_staleMark, kStaleMarkTip);
    m_staleMinutesEdit = MakeNumberField(kStaleMinutesId, global);
    SetTip(m_staleMinutesEdit, kStaleMinutesTip);
    m_staleMinutesSpin = Named(new CSpinButton(m_staleMinutesEdit, global), "spin", kStaleMinutesSpinId);
    m_spectatorCode = Named(new QCheckBox(UiText(kSpectatorCode), global), "button", kSpectatorCodeId);
    SetTip(m_spectatorCode, kSpectatorCodeTip);
    auto* staleRow = new QHBoxLayout;
    staleRow->addWidget(m_staleMark);
    // The stretch keeps the check box at the left and moves the minutes label and field to the
    // right edge.
    staleRow->addStretch();
    staleRow->addWidget(MakeLabel(kStaleMinutes, global));
    staleRow->addLayout(NumberRow(m_staleMinutesEdit, m_staleMinutesSpin));
    m_textMarginEdit = MakeNumberField(kTextMarginId, global);
    SetTip(m_textMarginEdit, kTextMarginTip);
    m_textMarginSpin = Named(new CSpinButton(m_textMarginEdit, global), "spin", kTextMarginSpinId);
    auto* linesRow = new QHBoxLayout;
    linesRow->addLayout(NumberRow(m_linesEdit, m_linesSpin));
    linesRow->addStretch();
    linesRow->addWidget(MakeLabel(kTextMargin, global));
    linesRow->addLayout(NumberRow(m_textMarginEdit, m_textMarginSpin));
    auto* globalGrid = new QGridLayout(global);
    globalGrid->addWidget(MakeLabel(kLines, global), 0, 0);
    globalGrid->addLayout(linesRow, 0, 1);
    globalGrid->addWidget(MakeLabel(kFont, global), 1, 0);
    globalGrid->addWidget(m_fontList, 1, 1);
    // The last two numbers are the row and column spans: this check box and the two rows below it
    // run across both the label and the field column.
    globalGrid->addWidget(m_scaleText, 2, 0, 1, 2);
    globalGrid->addLayout(staleRow, 3, 0, 1, 2);
    globalGrid->addWidget(m_spectatorCode, 4, 0, 1, 2);
    return global;
}

// The sponsor band: its height, its side, its pictures and how long each shows.
QGroupBox* CDlg2ndMonConfig::BuildSponsorGroup() {
    auto* sponsor = new QGroupBox(UiText(kSponsor), this);
    m_sponsorHeightEdit = MakeNumberField(kSponsorHeightId, sponsor);
    m_sponsorHeightSpin = Named(new CSpinButton(m_sponsorHeightEdit, sponsor), "spin", kSponsorHeightSpinId);
    // Radio buttons with the same parent exclude each other, so Top and Bottom need no button
    // group. A further pair in this box would need one, or it would join this choice.
    m_sponsorTop = Named(new QRadioButton(UiText(kTop), sponsor), "button", kSponsorTopId);
    m_sponsorBottom = Named(new QRadioButton(UiText(kBottom), sponsor), "button", kSponsorBottomId);
    m_sponsorSecondsEdit = MakeNumberField(kSponsorSecondsId, sponsor);
    SetTip(m_sponsorSecondsEdit, kSponsorSecondsTip);
    m_sponsorSecondsSpin =
        Named(new CSpinButton(m_sponsorSecondsEdit, sponsor), "spin", kSponsorSecondsSpinId);
    QPushButton* image = MakeButton(kImage, kImageId, sponsor);
    SetTip(image, kImageTip);
    auto* sponsorGrid = new QGridLayout(sponsor);
    sponsorGrid->addWidget(MakeLabel(kSponsorHeight, sponsor), 0, 0);
    // Left alignment keeps field and spin button at their natural width; otherwise the row would
    // be laid out over the whole cell.
    sponsorGrid->addLayout(NumberRow(m_sponsorHeightEdit, m_sponsorHeightSpin), 0, 1, Qt::AlignLeft);
    // The grid has four columns. Image spans columns 2 and 3, so that Bottom and Clear fit side by
    // side beneath it.
    sponsorGrid->addWidget(image, 0, 2, 1, 2);
    sponsorGrid->addWidget(MakeLabel(kSponsorPosition, sponsor), 1, 0);
    sponsorGrid->addWidget(m_sponsorTop, 1, 1);
    sponsorGrid->addWidget(m_sponsorBottom, 1, 2);
    sponsorGrid->addWidget(MakeButton(kClear, kSponsorClearId, sponsor), 1, 3);
    // The label spans columns 0 and 1, which is why its field stands in column 2.
    sponsorGrid->addWidget(MakeLabel(kSponsorSeconds, sponsor), 2, 0, 1, 2);
    sponsorGrid->addLayout(NumberRow(m_sponsorSecondsEdit, m_sponsorSecondsSpin), 2, 2, Qt::AlignLeft);
    return sponsor;
}

// The nine positions column by column, then the selected position's fields.
QGroupBox* CDlg2ndMonConfig::BuildLineItemsGroup() {
    auto* items = new QGroupBox(UiText(kLineItems), this);
    auto* grid = new QGridLayout;
    grid->setSpacing(2);
    for (int i = 0; i < kLinePositionCount; ++i) {
        // Index, id, caption and array slot all run together: i = 4 gives id 1052, caption
        // kPositions[4] and slot 4. A change in the order of the positions has to be made in the
        // captions as well.
        QPushButton* button = MakeButton(kPositions[i], kFirstPositionId + i, items);
        button->setCheckable(true);
        // Checking one position releases the one checked before, and clicking the checked button
        // again does not release it, so once one is checked a selection remains.
        button->setAutoExclusive(true);
        m_positionButtons[i] = button;
        // The remainder is the row and the quotient the column: i = 5 lands in row 2 of column 1,
        // the bottom of the middle column.
        grid->addWidget(button, i % 3, i / 3);
    }
    m_textSizeEdit = MakeNumberField(kTextSizeId, items);
    m_textSizeSpin = Named(new CSpinButton(m_textSizeEdit, items), "spin", kTextSizeSpinId);
    m_colour = Named(new CColourButton(items), "button", kColourId);
    m_textEdit = Named(new QLineEdit(items), "edit", kTextId);
    auto* sizeRow = new QHBoxLayout;
    sizeRow->addWidget(MakeLabel(kTextSize, items));
    sizeRow->addLayout(NumberRow(m_textSizeEdit, m_textSizeSpin));
    sizeRow->addSpacing(12);
    sizeRow->addWidget(m_colour);
    sizeRow->addStretch();
    auto* note = MakeLabel(kPositionsNote, items);
    note->setAlignment(Qt::AlignCenter);
    auto* itemsGrid = new QGridLayout(items);
    itemsGrid->addLayout(grid, 0, 0);
    itemsGrid->addLayout(sizeRow, 0, 1);
    // The template gets the full width: it is the longest text a user types here.
    auto* textRow = new QHBoxLayout;
    textRow->addWidget(MakeLabel(kText, items));
    textRow->addWidget(m_textEdit, 1);
    itemsGrid->addLayout(textRow, 1, 0, 1, 2);
    // Spans both rows, so the note stands to the right of the buttons and of the template line.
    itemsGrid->addWidget(note, 0, 2, 2, 1);
    // Spare width goes to the column with size and colour, so the position buttons do not spread
    // out.
    itemsGrid->setColumnStretch(1, 1);
    return items;
}

// The keywords a template may name, with the help of the chosen one.
QGroupBox* CDlg2ndMonConfig::BuildKeywordGroup() {
    auto* keywords = new QGroupBox(UiText(kKeywords), this);
    m_keywordList = MakeList(kKeywordsId, keywords);
    // Starts with the placeholder text, as no keyword has been chosen yet.
    m_keywordHelp = Named(MakeLabel(kKeywordPlaceholder, keywords), "static", kKeywordHelpId);
    auto* keywordRow = new QHBoxLayout(keywords);
    keywordRow->addWidget(m_keywordList);
    // The help text takes the spare width; the list and Copy keep theirs.
    keywordRow->addWidget(m_keywordHelp, 1);
    keywordRow->addWidget(MakeButton(kCopy, kCopyId, keywords));
    return keywords;
}

// Load and Save, the screen, information and delay lists, and the commands.
QVBoxLayout* CDlg2ndMonConfig::BuildCommandColumn() {
    // There is no group box here, so the controls are children of the dialog itself and the
    // returned layout only stacks them.
    m_displayList = MakeList(kDisplayId, this);
    SetTip(m_displayList, kDisplayTip);
    m_informationList = MakeList(kInformationId, this);
    m_delayList = MakeList(kDelayId, this);
    m_show = Named(new QToolButton(this), "button", kShowId);
    m_show->setText(UiText(kShow));
    m_show->setAutoRaise(true);
    m_show->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The button takes its own copy of the icon, so m_hiddenDot has to be drawn before the
    // controls are built; drawing it later would leave the button without a dot.
    m_show->setIcon(m_hiddenDot);
    m_show->setIconSize(QSize(kButtonBitmapSide, kButtonBitmapSide));
    // A tool button keeps a fixed width by default; expanding makes it as wide as the push buttons
    // in the column.
    m_show->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    SetTip(m_show, kShowTip);
    QPushButton* clearResults = MakeButton(kClearResults, kClearResultsId, this);
    SetTip(clearResults, kClearResultsTip);
    QPushButton* dummy = MakeButton(kDummyResult, kDummyResultId, this);
    SetTip(dummy, kDummyTip);
    QPushButton* close = MakeButton(kClose, kCloseId, this);
    // Enter in a field presses Close. While another push button of the dialog has the focus, that
    // one takes Enter instead.
    close->setDefault(true);

    auto* right = new QVBoxLayout;
    right->addWidget(MakeButton(kLoad, kLoadId, this));
    right->addWidget(MakeButton(kSave, kSaveId, this));
    right->addSpacing(6);
    right->addWidget(MakeLabel(kDisplay, this));
    right->addWidget(m_displayList);
    right->addWidget(MakeLabel(kInformation, this));
    right->addWidget(m_informationList);
    right->addWidget(MakeLabel(kDelay, this));
    right->addWidget(m_delayList);
    right->addSpacing(6);
    right->addWidget(m_show);
    right->addWidget(MakeButton(kFilter, kFilterId, this));
    right->addWidget(clearResults);
    right->addWidget(dummy);
    // Keeps Close at the bottom of the column, apart from the other commands.
    right->addStretch();
    right->addWidget(close);
    return right;
}
