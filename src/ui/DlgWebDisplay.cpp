#include "ui/DlgWebDisplay.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "config/Settings.h"
#include "ui/QtConversions.h"
#include "ui/UserPrompts.h"
#include "ui/WebDisplay.h"

namespace {

constexpr TextPair kTitle{"Affichage web", "Web display"};
constexpr TextPair kIntro{
    "Les navigateurs du r\xE9seau (t\xE9l\xE9viseurs, tablettes, ordinateurs) affichent\n"
    "les r\xE9sultats comme la fen\xEAtre d'affichage.",
    "Browsers on the network (televisions, tablets, computers) show\n"
    "the results as the display window does."};
constexpr TextPair kEnabled{"Activer l'affichage web", "Turn the web display on"};
constexpr TextPair kPort{"Port :", "Port:"};
constexpr TextPair kAddress{"Adresse :", "Address:"};
constexpr TextPair kEveryInterface{"toutes les interfaces", "every interface"};
constexpr TextPair kOff{"L'affichage web est arr\xEAt\xE9.", "The web display is off."};
constexpr TextPair kFailed{"L'affichage web ne peut pas \xE9"
                           "couter : ",
                           "The web display cannot listen: "};
constexpr TextPair kListening{"Tapez l'une de ces adresses dans le navigateur :",
                              "Type one of these addresses into the browser:"};
constexpr TextPair kBadAddress{"L'adresse doit \xEAtre une adresse IP, ou vide pour toutes les interfaces.",
                               "The address must be an IP address, or empty for every interface."};
constexpr TextPair kApply{"Appliquer", "Apply"};
constexpr TextPair kClose{"Fermer", "Close"};

} // namespace

CDlgWebDisplay::CDlgWebDisplay(CWebDisplay& web, QWidget* parent) : QDialog(parent), m_web(web) {
    setObjectName("webDisplayDialog");
    setWindowTitle(UiText(kTitle));
    const SettingsValues settings = ProgramSettings().Values();

    m_enabled = new QCheckBox(UiText(kEnabled), this);
    m_enabled->setObjectName("webEnabled");
    m_enabled->setChecked(settings.webEnabled);
    m_port = new QSpinBox(this);
    m_port->setObjectName("webPort");
    m_port->setRange(1, 65535);
    m_port->setValue(settings.webPort);
    m_address = new QLineEdit(UiText(settings.webAddress), this);
    m_address->setObjectName("webAddress");
    m_address->setPlaceholderText(UiText(kEveryInterface));
    m_state = new QLabel(this);
    m_state->setObjectName("webState");
    m_addresses = new QLabel(this);
    m_addresses->setObjectName("webAddresses");
    m_addresses->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* apply = new QPushButton(UiText(kApply), this);
    apply->setObjectName("webApply");
    apply->setDefault(true);
    auto* close = new QPushButton(UiText(kClose), this);
    close->setObjectName("webClose");
    connect(apply, &QPushButton::clicked, this, &CDlgWebDisplay::Apply);
    connect(close, &QPushButton::clicked, this, &CDlgWebDisplay::accept);
    connect(&m_web, &CWebDisplay::stateChanged, this, &CDlgWebDisplay::ShowState);

    auto* fields = new QFormLayout;
    fields->addRow(UiText(kPort), m_port);
    fields->addRow(UiText(kAddress), m_address);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(apply);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(UiText(kIntro), this));
    layout->addWidget(m_enabled);
    layout->addLayout(fields);
    layout->addWidget(m_state);
    layout->addWidget(m_addresses);
    layout->addLayout(buttons);
    ShowState();
}

bool CDlgWebDisplay::Apply() {
    const QString address = m_address->text().trimmed();
    if (!address.isEmpty() && QHostAddress(address).isNull()) {
        UserPrompts::ShowMessage(this, UiText(kBadAddress), UserPrompts::Icon::Exclamation);
        m_address->setFocus();
        m_address->selectAll();
        return false;
    }
    SaveWebSettings(m_enabled->isChecked(), m_port->value(), CoreText(address));
    m_web.ApplySettings();
    return true;
}

void CDlgWebDisplay::ShowState() {
    if (m_web.IsListening()) {
        m_state->setText(UiText(kListening));
        m_addresses->setText(m_web.Addresses().join('\n'));
    } else {
        m_state->setText(m_web.ErrorText().isEmpty() ? UiText(kOff) : UiText(kFailed) + m_web.ErrorText());
        m_addresses->clear();
    }
}
