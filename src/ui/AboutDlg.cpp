// The About box, and the version text it shows.
#include "ui/AboutDlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>

#include "base/Language.h"
#include "ui/QtConversions.h"
#include "ui/TrayIcons.h"

namespace {

// Builds a small fixed-size dialog from a tray picture, a bilingual text and a version line,
// closed by its OK button. The texts are kept as Windows-1252 pairs, and UiText picks the language
// when the dialog is constructed, so a dialog already open keeps the language it started with.
constexpr TextPair kTitle{"A propos de Brevane", "About Brevane"};
// The escape \xE9 ends at the "s" because that is no hexadecimal digit; a letter from a to f there
// would be read as part of it.
constexpr TextPair kText{"Affichage en direct - live des r\xE9sultats\nde Sprintel / Sprintel-Pro",
                         "Display live results\nfrom Sprintel / Sprintel-Pro"};

} // namespace

const char* VersionText() {
    // The pieces are joined at compile time, so BREVANE_VERSION must be a string literal and the
    // returned pointer stays valid for the whole run.
    return "Brevane " BREVANE_VERSION " (" __DATE__ ")";
}

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("aboutBox"));
    setWindowTitle(UiText(kTitle));
    setWindowIcon(TrayIcon(IDI_NOT_CONNECTED));

    auto* icon = new QLabel(this);
    icon->setPixmap(DrawTrayIcon(IDI_NOT_CONNECTED, 48));
    icon->setAlignment(Qt::AlignTop);

    auto* text = new QLabel(UiText(kText), this);
    text->setObjectName(QStringLiteral("aboutText"));

    auto* version = new QLabel(QString::fromLatin1(VersionText()), this);
    version->setObjectName(QStringLiteral("versionText"));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QGridLayout(this);
    layout->setHorizontalSpacing(16);
    layout->addWidget(icon, 0, 0, 2, 1);
    layout->addWidget(text, 0, 1);
    layout->addWidget(version, 1, 1);
    layout->addWidget(buttons, 2, 0, 1, 2);
    // The dialog keeps to its size hint, so longer texts widen it and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
