// The connection dialog: the host and port of the timing software, and the reconnection delay.
#include "ui/DlgSockInterface.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ui/ControlNames.h"
#include "ui/FieldChecks.h"
#include "ui/QtConversions.h"

namespace {

// Builds a small form in code and gives its values back only once they have been checked. A caller
// fills the edits with SetValues, runs the dialog and reads the getters after OK. The edits hold
// what is being typed, while the members behind the getters change only in accept, so a cancelled
// dialog leaves them as they were.
constexpr TextPair kTitle{"Localisation de Sprintel et Sprintel-Pro", "Locate Sprintel and Sprintel-Pro"};
constexpr TextPair kIntro{
    "Indiquez ci-dessous le nom du poste sur lequel est lanc\xE9\nSprintel ou Sprintel-Pro",
    "Enter below how to connect to\nSprintel or Sprintel-Pro"};
constexpr TextPair kHost{"H\xF4te:", "Host:"};
constexpr TextPair kPort{"Port:", "Port:"};
constexpr TextPair kReconnectBefore{"Tenter de se reconnecter toutes les ", "Try to reconnect every"};
constexpr TextPair kReconnectAfter{"secondes", "seconds"};
constexpr TextPair kOk{"OK", "OK"};
constexpr TextPair kCancel{"Annuler", "Cancel"};
constexpr CIntegerRange kReconnectRange{3, 60};

QLineEdit* MakeEdit(QWidget* parent, int id) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(ControlName("edit", id));
    return edit;
}

} // namespace

CDlgSockInterface::CDlgSockInterface(QWidget* parent) : QDialog(parent) {
    setObjectName("connectionDialog");
    setWindowTitle(UiText(kTitle));
    m_hostEdit = MakeEdit(this, kHostId);
    m_portEdit = MakeEdit(this, kPortId);
    m_reconnectEdit = MakeEdit(this, kReconnectId);
    // Room for four digits in the current font, plus 16 pixels to spare.
    m_reconnectEdit->setMaximumWidth(m_reconnectEdit->fontMetrics().horizontalAdvance("0000") + 16);

    auto* ok = new QPushButton(UiText(kOk), this);
    ok->setObjectName(ControlName("button", 1));
    ok->setDefault(true);
    auto* cancel = new QPushButton(UiText(kCancel), this);
    cancel->setObjectName(ControlName("button", 2));
    connect(ok, &QPushButton::clicked, this, &CDlgSockInterface::accept);
    connect(cancel, &QPushButton::clicked, this, &CDlgSockInterface::reject);

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(UiText(kHost), this), 0, 0);
    fields->addWidget(m_hostEdit, 0, 1);
    fields->addWidget(new QLabel(UiText(kPort), this), 1, 0);
    fields->addWidget(m_portEdit, 1, 1);

    auto* reconnect = new QHBoxLayout;
    reconnect->addWidget(new QLabel(UiText(kReconnectBefore), this));
    reconnect->addWidget(m_reconnectEdit);
    reconnect->addWidget(new QLabel(UiText(kReconnectAfter), this));
    reconnect->addStretch();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(UiText(kIntro), this));
    layout->addLayout(fields);
    layout->addLayout(reconnect);
    layout->addLayout(buttons);
    // The dialog takes the size its layout asks for and cannot be resized by hand, so the longer
    // texts of one language widen it by themselves.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Writes to the edits alone: before the first OK, Host() is still empty and Port() still 0,
// whatever was set here.
void CDlgSockInterface::SetValues(const std::string& host, int port, int reconnectSeconds) {
    m_hostEdit->setText(UiText(host));
    m_portEdit->setText(QString::number(port));
    m_reconnectEdit->setText(QString::number(reconnectSeconds));
}

// A refused field returns early, which leaves the dialog open. The port is checked first, so with
// two bad fields only the port is reported.
void CDlgSockInterface::accept() {
    const std::optional<int> port = TakeIntegerField(m_portEdit);
    if (!port) {
        return;
    }
    const std::optional<int> reconnectSeconds = TakeIntegerField(m_reconnectEdit, kReconnectRange);
    if (!reconnectSeconds) {
        return;
    }
    // Reached only with both numbers accepted, so the three members change together: a good port
    // with a delay of 2 stores neither.
    m_host = CoreText(m_hostEdit->text());
    m_port = *port;
    m_reconnectSeconds = *reconnectSeconds;
    QDialog::accept();
}
