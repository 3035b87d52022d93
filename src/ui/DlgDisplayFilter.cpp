// The presentation filters dialog: the all-races filter as three rows of detectors and passes.
#include "ui/DlgDisplayFilter.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "results/PresentationFilters.h"
#include "ui/ControlNames.h"
#include "ui/DialogUnits.h"
#include "ui/QtConversions.h"
#include "ui/UserPrompts.h"

namespace {

// Laid out in dialog units of an 8-point sans-serif font, like the other dialogs.
constexpr const char* kFontFace = "Arial";
// The dialog units are measured from this font, so another face or size rescales every rectangle
// below along with the text.
constexpr int kFontPoints = 8;
const QRect kClientUnits(0, 0, 248, 236);

// French comes first, English second. \xE9 is the Latin-1 byte for é. A hex escape swallows every
// hex digit after it, so where the next letter is one of a to f the literal is split in two, as in
// "affich\xE9" "es." in the labels below; joining the halves would change the character.
constexpr TextPair kTitle{"Filtres de pr\xE9sentation", "Presentation filters"};

// One text with a rectangle for each language, in dialog units. An entry that leaves out the
// alignment is set to the left.
struct LabelSpec {
    TextPair text;
    QRect english;
    QRect french;
    Qt::Alignment alignment = Qt::AlignLeft;
};

// Shared by the three rows, so that a change of wording reaches all of them.
constexpr TextPair kDetectors{"D\xE9tecteur :", "Detector(s):"};
constexpr TextPair kLaps{"Passages :", "Lap(s):"};
constexpr TextPair kOr{"ou", "or"};

// French labels of the pass column are wider, so they start nearer the detector edits.
const LabelSpec kLabels[] = {
    {{"Indiquez ci-dessous quelles d\xE9tections seront affich\xE9"
      "es.",
      "Enter below which detection results should be displayed."},
     {7, 7, 234, 8},
     {7, 7, 234, 8},
     Qt::AlignHCenter},
    {kDetectors, {23, 57, 38, 8}, {17, 57, 44, 8}},
    {kLaps, {121, 57, 22, 8}, {107, 57, 38, 8}},
    {{"Saisissez les nombres de passages accept\xE9s, s\xE9par\xE9s par une virgule.",
      "Specify the numbers of laps (crossings), separated by a comma."},
     {15, 179, 224, 9},
     {7, 179, 240, 9}},
    {{"Exemple:      1,2,5-7     fait r\xE9"
      "f\xE9rence aux passages 1,2, 5, 6 ou 7.",
      "Example:      1,2,5-7     means number of laps 1,2, 5, 6 or 7."},
     {15, 200, 224, 8},
     {15, 200, 224, 8}},
    {kOr, {7, 66, 8, 8}, {7, 66, 10, 8}},
    {kDetectors, {23, 76, 38, 8}, {17, 76, 44, 8}},
    {kLaps, {121, 76, 22, 8}, {107, 76, 38, 8}},
    {kOr, {7, 84, 8, 8}, {7, 84, 10, 8}},
    {kDetectors, {23, 95, 38, 8}, {17, 95, 44, 8}},
    {kLaps, {121, 95, 24, 8}, {107, 95, 38, 8}},
    {{"Utilisez la forme 2-5 pour sp\xE9"
      "cifier tous les passages entre 2 et 5.",
      "Use form 2-5 to specify any number between 2 and 5."},
     {15, 189, 224, 8},
     {15, 189, 224, 8}},
    {{"Sur chaque ligne vous pouvez saisir plusieurs identifiants de d\xE9tecteurs, s\xE9par\xE9s par une "
      "virgule.",
      "On each line above, you may specify one or more detector identifiers separated by a comma."},
     {7, 112, 234, 16},
     {7, 112, 234, 16}},
    {{"Exemple:      20,21     fait r\xE9"
      "f\xE9rence aux d\xE9tecteurs 20 et 21",
      "Example:      20,21     references detection lines 20 and 21."},
     {15, 130, 224, 8},
     {15, 130, 224, 8}},
    {{"En face de ce(s) d\xE9tecteur(s), vous pouvez sp\xE9"
      "cifier des nombres de passages :",
      "In front of these detector(s), specify for which numbers of laps (crossings) those detections will be "
      "displayed."},
     {7, 143, 234, 18},
     {7, 143, 234, 18}},
    {{"Si vous ne saisissez rien, toutes les d\xE9tections issues de ce(s) d\xE9tecteurs(s) seront affich\xE9"
      "es.",
      "If nothing is specified, any detection over the detector(s) will be displayed."},
     {15, 161, 224, 16},
     {15, 161, 224, 16}},
    {{"Si cette liste est laiss\xE9"
      "e vide, toutes les d\xE9tections seront affich\xE9"
      "es.",
      "If all this dialog is left empty, all detections will be displayed."},
     {7, 26, 234, 8},
     {7, 33, 234, 8},
     Qt::AlignHCenter},
    {{"Vous pouvez ainsi d\xE9"
      "cider de ne pas afficher les d\xE9tections interm\xE9"
      "diaires par exemple.",
      "For example, you may choose not to display split times."},
     {7, 16, 223, 8},
     {7, 16, 223, 17},
     Qt::AlignHCenter},
};

struct RowSpec {
    QRect detectors;
    QRect passes;
};

// The rows are 19 units apart. Each edit is 14 units high and its labels 8, starting 3 units lower
// (54 and 57 in the first row), which centres the labels on the edit. BuildControls takes one
// entry for each pair of edits, so there must be at least as many entries here.
const RowSpec kRows[] = {
    {{63, 54, 41, 14}, {147, 54, 84, 14}},
    {{63, 73, 41, 14}, {147, 73, 84, 14}},
    {{63, 92, 41, 14}, {147, 92, 84, 14}},
};

const QRect kOkUnits(60, 215, 50, 14);
const QRect kCancelUnits(137, 215, 50, 14);
// A rule 66 units wide starting at 91 has its middle at 124, half of the dialog's 248 units. It
// separates the introduction from the rows.
const QRect kLineUnits(91, 47, 66, 1);

} // namespace

// The order matters: FillRows writes into the edits that BuildControls creates.
CDlgDisplayFilter::CDlgDisplayFilter(CDetectionFilters& filter, QWidget* parent)
    : QDialog(parent), m_filter(filter) {
    setObjectName("presentationFiltersDialog");
    setWindowTitle(UiText(kTitle));
    BuildControls();
    FillRows();
}

void CDlgDisplayFilter::BuildControls() {
    // The same font is set on the dialog and used to measure the units; if the two differed, texts
    // would no longer fit their rectangles.
    const QFont font = DialogFont(kFontFace, kFontPoints, logicalDpiY());
    setFont(font);
    const CDialogBaseUnits base = DialogBaseUnits(font);
    // The controls have fixed positions and no layout, so nothing would follow a resize.
    setFixedSize(DialogUnitsToPixels(kClientUnits, base).size());
    const auto place = [&](QWidget* widget, const QRect& units) {
        widget->setGeometry(DialogUnitsToPixels(units, base));
    };

    auto* ok = new QPushButton(UiText(TextPair{"OK", "OK"}), this);
    ok->setObjectName(ControlName("button", 1));
    ok->setDefault(true);
    place(ok, kOkUnits);
    // Goes to this class's accept, so the rows are checked before the dialog can close. Cancel
    // goes to reject and stores nothing.
    connect(ok, &QPushButton::clicked, this, &CDlgDisplayFilter::accept);
    auto* cancel = new QPushButton(UiText(TextPair{"Annuler", "Cancel"}), this);
    cancel->setObjectName(ControlName("button", 2));
    place(cancel, kCancelUnits);
    connect(cancel, &QPushButton::clicked, this, &CDlgDisplayFilter::reject);

    for (const LabelSpec& spec : kLabels) {
        auto* label = new QLabel(UiText(spec.text), this);
        // The longer explanations need two lines; their rectangles are 16 to 18 units high, where
        // a single line has 8 or 9.
        label->setWordWrap(true);
        label->setAlignment(spec.alignment | Qt::AlignTop);
        // Only the labels have a rectangle for each language; edits, buttons and rule stand in the
        // same place in both.
        place(label, IsFrench() ? spec.french : spec.english);
    }
    for (size_t row = 0; row < m_detectorEdits.size(); ++row) {
        // Each row uses two consecutive ids, detectors first: row 1 gets kFirstEditId + 2 for its
        // detectors and kFirstEditId + 3 for its passes.
        const int id = kFirstEditId + 2 * static_cast<int>(row);
        m_detectorEdits[row] = new QLineEdit(this);
        m_detectorEdits[row]->setObjectName(ControlName("edit", id));
        m_detectorEdits[row]->setAlignment(Qt::AlignHCenter);
        place(m_detectorEdits[row], kRows[row].detectors);
        m_passEdits[row] = new QLineEdit(this);
        m_passEdits[row]->setObjectName(ControlName("edit", id + 1));
        place(m_passEdits[row], kRows[row].passes);
    }
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    place(line, kLineUnits);
    // Tab order follows the rows, then the buttons.
    QWidget* previous = m_detectorEdits[0];
    for (size_t row = 0; row < m_detectorEdits.size(); ++row) {
        for (QWidget* next :
             {static_cast<QWidget*>(m_detectorEdits[row]), static_cast<QWidget*>(m_passEdits[row])}) {
            // The chain starts at the first detector edit, which is also the first one visited;
            // this skips linking it to itself.
            if (next != previous) {
                setTabOrder(previous, next);
                previous = next;
            }
        }
    }
    // OK and Cancel were created before the edits, so without an explicit order the tab key would
    // reach them first.
    setTabOrder(previous, ok);
    setTabOrder(ok, cancel);
}

// Shows the current filter as text, one pair of fields for each row. The edits are indexed by the
// row count of FilterRows, so the edit arrays must not be shorter than that.
void CDlgDisplayFilter::FillRows() {
    const FilterRows rows = FilterToRows(m_filter);
    for (size_t row = 0; row < rows.size(); ++row) {
        m_detectorEdits[row]->setText(UiText(rows[row].detectors));
        m_passEdits[row]->setText(UiText(rows[row].passes));
    }
}

// Reads the fields into rows and lets StoreFilterRows check and store them. The dialog closes only
// when no problem is reported; otherwise it stays open with the user's texts as typed.
void CDlgDisplayFilter::accept() {
    FilterRows rows;
    for (size_t row = 0; row < rows.size(); ++row) {
        rows[row] = {CoreText(m_detectorEdits[row]->text()), CoreText(m_passEdits[row]->text())};
    }
    // An empty result means that the rows were accepted; otherwise it names the kind of problem
    // and the row it is in.
    const std::optional<CRowProblem> problem = StoreFilterRows(rows, m_filter);
    if (!problem) {
        QDialog::accept();
        return;
    }
    UserPrompts::ShowMessage(this, UiText(FilterRowMessage(problem->problem)),
                             UserPrompts::Icon::Exclamation);
    // Only DetectorEmpty points at the detector field; any other problem leads to the pass field
    // of the same row. A new kind of problem that concerns detectors needs its own case here.
    QLineEdit* field = problem->problem == FilterRowProblem::DetectorEmpty ? m_detectorEdits[problem->row]
                                                                           : m_passEdits[problem->row];
    // Comes after the message, which takes the focus while it is shown, so the user can go
    // straight on typing in the field concerned.
    field->setFocus(Qt::OtherFocusReason);
}
