// The web display dialog: turning it on, its port and address, the remote, and the addresses served.
#include "ui/DlgWebDisplay.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "config/Settings.h"
#include "ui/QrPicture.h"
#include "ui/QtConversions.h"
#include "ui/UserPrompts.h"
#include "ui/WebDisplay.h"

namespace {

// Shows the state of the web server and lets the operator change its settings without leaving the
// dialog. The fields are filled once from the stored settings, and edits to them wait for Apply;
// the host choice and the key renewal take effect at once. What the server reports flows back
// through its stateChanged signal into ShowState, which rewrites the status text, the host list
// and the page rows. The rows are thrown away and rebuilt each time instead of being updated in
// place.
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
// The literal is cut after \xE9 because a hex escape takes every hex digit that follows it: the
// "c" of "commande" would otherwise become part of the character code.
constexpr TextPair kRemote{"T\xE9l\xE9"
                           "commande depuis un t\xE9l\xE9phone (/control)",
                           "Remote control from a phone (/control)"};
constexpr TextPair kRenewKey{"Nouvelle cl\xE9", "New key"};
constexpr TextPair kOff{"L'affichage web est arr\xEAt\xE9.", "The web display is off."};
constexpr TextPair kFailed{"L'affichage web ne peut pas \xE9"
                           "couter : ",
                           "The web display cannot listen: "};
constexpr TextPair kListening{"Tapez l'une de ces adresses dans le navigateur :",
                              "Type one of these addresses into the browser:"};
constexpr TextPair kHost{"Les adresses nomment :", "Addresses name:"};
constexpr TextPair kCopy{"Copier", "Copy"};
constexpr TextPair kBadAddress{"L'adresse doit \xEAtre une adresse IP, ou vide pour toutes les interfaces.",
                               "The address must be an IP address, or empty for every interface."};
constexpr TextPair kApply{"Appliquer", "Apply"};
constexpr TextPair kClose{"Fermer", "Close"};

// One page offered to browsers; it becomes a row with its name, its address and a copy button.
struct ServedPage {
    // Names the page's widgets ("webPage_live", "webCopy_live", "webQr_live").
    const char* id;
    TextPair name;
    const char* path;
    // Handed out as a QR code too: phones scan it.
    bool qrCode = false;
};

// Large enough for a phone to read the remote's long address at arm's length.
constexpr int kQrCodeSide = 180;

constexpr ServedPage kServedPages[] = {
    {"display", {"Affichage", "Display"}, "/"},
    {"overlay", {"Incrustation vid\xE9o", "Stream overlay"}, "/overlay"},
    {"live", {"Spectateurs (t\xE9l\xE9phones)", "Spectators (phones)"}, "/live", true},
    {"announcer", {"Speaker", "Announcer"}, "/announcer"},
};
// Kept out of kServedPages because it is listed only while the remote is on. ShowPages takes its
// address from RemotePage() and not from the path given here.
constexpr ServedPage kRemotePage{"control",
                                 {"T\xE9l\xE9"
                                  "commande",
                                  "Remote control"},
                                 "/control",
                                 true};

// Takes every widget and inner layout out of the layout and deletes them.
void ClearLayout(QLayout* layout) {
    // takeAt removes the item it returns, so index 0 is the next one until the layout is empty and
    // null ends the loop.
    while (QLayoutItem* item = layout->takeAt(0)) {
        // A nested layout is its own item: its contents go first, its widget() is null, and
        // deleting the item deletes the layout. For a widget the item is only a wrapper, so the
        // widget has to be deleted separately.
        if (item->layout()) {
            ClearLayout(item->layout());
        }
        delete item->widget();
        delete item;
    }
}

// The page's address as a QR code, its name below.
QVBoxLayout* QrCodeBox(QWidget* parent, const ServedPage& page, const QString& address) {
    auto* picture = new QLabel(parent);
    picture->setObjectName(QStringLiteral("webQr_%1").arg(page.id));
    picture->setPixmap(QPixmap::fromImage(QrPicture(address, kQrCodeSide)));
    // The label keeps the full square whatever the size of the picture, so that codes side by side
    // line up.
    picture->setFixedSize(kQrCodeSide, kQrCodeSide);
    picture->setAlignment(Qt::AlignCenter);
    picture->setToolTip(address);
    auto* box = new QVBoxLayout;
    box->addWidget(picture);
    box->addWidget(new QLabel(UiText(page.name), parent), 0, Qt::AlignHCenter);
    return box;
}

} // namespace

CDlgWebDisplay::CDlgWebDisplay(CWebDisplay& web, QWidget* parent) : QDialog(parent), m_web(web) {
    setObjectName("webDisplayDialog");
    setWindowTitle(UiText(kTitle));
    const SettingsValues settings = m_web.ProgramSettings().Values();

    m_enabled = new QCheckBox(UiText(kEnabled), this);
    m_enabled->setObjectName("webEnabled");
    m_enabled->setChecked(settings.webEnabled);
    m_port = new QSpinBox(this);
    m_port->setObjectName("webPort");
    // Port 0 cannot be entered, since it would let the system pick a port.
    m_port->setRange(1, 65535);
    m_port->setValue(settings.webPort);
    m_address = new QLineEdit(UiText(settings.webAddress), this);
    m_address->setObjectName("webAddress");
    m_address->setPlaceholderText(UiText(kEveryInterface));
    m_remote = new QCheckBox(UiText(kRemote), this);
    m_remote->setObjectName("webRemote");
    m_remote->setChecked(settings.webRemoteControl);
    m_renew = new QPushButton(UiText(kRenewKey), this);
    m_renew->setObjectName("webRenewKey");
    m_state = new QLabel(this);
    m_state->setObjectName("webState");
    m_host = new QComboBox(this);
    m_host->setObjectName("webShareHost");
    // Editable, so that a name missing from the list can be typed.
    m_host->setEditable(true);
    // The rows have a container of their own, which ShowPages can empty and hide without touching
    // the rest of the dialog.
    m_pages = new QWidget(this);
    m_pageRows = new QGridLayout(m_pages);
    m_pageRows->setContentsMargins(0, 0, 0, 0);

    auto* apply = new QPushButton(UiText(kApply), this);
    apply->setObjectName("webApply");
    apply->setDefault(true);
    auto* close = new QPushButton(UiText(kClose), this);
    close->setObjectName("webClose");
    connect(apply, &QPushButton::clicked, this, &CDlgWebDisplay::Apply);
    // Close does not go through Apply: edits that were not applied are dropped without a question.
    connect(close, &QPushButton::clicked, this, &CDlgWebDisplay::accept);
    connect(m_renew, &QPushButton::clicked, this, &CDlgWebDisplay::RenewKey);
    connect(m_host, &QComboBox::currentTextChanged, this, &CDlgWebDisplay::OnHostChosen);
    connect(&m_web, &CWebDisplay::stateChanged, this, &CDlgWebDisplay::ShowState);

    auto* fields = new QFormLayout;
    fields->addRow(UiText(kPort), m_port);
    fields->addRow(UiText(kAddress), m_address);
    auto* remote = new QHBoxLayout;
    remote->addWidget(m_remote);
    remote->addStretch();
    remote->addWidget(m_renew);
    auto* host = new QFormLayout;
    host->addRow(UiText(kHost), m_host);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(apply);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(UiText(kIntro), this));
    layout->addWidget(m_enabled);
    layout->addLayout(fields);
    layout->addLayout(remote);
    layout->addWidget(m_state);
    layout->addLayout(host);
    layout->addWidget(m_pages);
    layout->addLayout(buttons);
    // Fills the status, the hosts and the pages for the first time; later calls come from
    // stateChanged.
    ShowState();
}

bool CDlgWebDisplay::Apply() {
    const QString address = m_address->text().trimmed();
    // Spaces are trimmed first, so a field of blanks counts as empty and passes. QHostAddress is
    // null for text it cannot parse, which refuses a host name such as "localhost".
    if (!address.isEmpty() && QHostAddress(address).isNull()) {
        UserPrompts::ShowMessage(this, UiText(kBadAddress), UserPrompts::Icon::Exclamation);
        m_address->setFocus();
        m_address->selectAll();
        return false;
    }
    // Both groups are saved before ApplySettings, so that the server starts again with the new
    // values. A refused address has returned above with nothing written.
    m_web.ProgramSettings().SaveWebSettings(m_enabled->isChecked(), m_port->value(), CoreText(address));
    m_web.ProgramSettings().SaveRemoteControl(m_remote->isChecked());
    m_web.ApplySettings();
    return true;
}

// Leaves the other fields alone: edits waiting for Apply are neither saved nor lost.
void CDlgWebDisplay::RenewKey() {
    m_web.ProgramSettings().RenewRemoteToken();
    m_web.ApplyRemoteSettings();
}

void CDlgWebDisplay::ShowState() {
    if (m_web.IsListening()) {
        m_state->setText(UiText(kListening));
    } else {
        // An empty error text means that the server is off by choice; otherwise the reason follows
        // the message.
        m_state->setText(m_web.ErrorText().isEmpty() ? UiText(kOff) : UiText(kFailed) + m_web.ErrorText());
    }
    // Follows the running remote and not the check box, so ticking the box enables the button only
    // after Apply.
    m_renew->setEnabled(m_web.IsRemoteOn());
    // The hosts come before the pages: ShowPages reads the host from the combo box, and FillHosts
    // sends no signal that would refresh the rows.
    FillHosts();
    ShowPages();
}

void CDlgWebDisplay::FillHosts() {
    // clear and addItems change the current text. Unblocked, they would run OnHostChosen and save
    // an empty or first-listed host over the operator's choice before it is put back below.
    const QSignalBlocker quiet(m_host);
    m_host->clear();
    m_host->addItems(m_web.Hosts());
    // A name typed earlier stays the choice, listed or not.
    m_host->setCurrentText(m_web.ShareHost());
}

// Runs on every change of the text, so typing a name saves it and rebuilds the addresses letter by
// letter.
void CDlgWebDisplay::OnHostChosen() {
    m_web.ProgramSettings().SaveShareHost(CoreText(ChosenHost()));
    m_web.PublishSpectatorAddress();
    ShowPages();
}

QString CDlgWebDisplay::ChosenHost() const {
    return m_host->currentText().trimmed();
}

void CDlgWebDisplay::ShowPages() {
    ClearLayout(m_pageRows);
    m_pages->setVisible(m_web.IsListening() && !ChosenHost().isEmpty());
    // Asks whether the rows would show once the dialog does. Plain isVisible() is still false
    // while the constructor runs, and the first fill would be skipped.
    if (!m_pages->isVisibleTo(this)) {
        return;
    }
    // The list is walked twice, for the rows and then for the QR codes. Its pointers stay good
    // because the page tables have static storage.
    std::vector<std::pair<const ServedPage*, QString>> pages;
    for (const ServedPage& page : kServedPages) {
        pages.emplace_back(&page, m_web.PageAddress(ChosenHost(), QString::fromLatin1(page.path)));
    }
    if (m_web.IsRemoteOn()) {
        pages.emplace_back(&kRemotePage, m_web.PageAddress(ChosenHost(), m_web.RemotePage()));
    }
    int row = 0;
    for (const auto& [page, address] : pages) {
        auto* field = new QLineEdit(address, m_pages);
        field->setObjectName(QStringLiteral("webPage_%1").arg(page->id));
        field->setReadOnly(true);
        // Wide enough to show the whole address without scrolling.
        field->setMinimumWidth(field->fontMetrics().horizontalAdvance(address) + 16);
        auto* copy = new QPushButton(UiText(kCopy), m_pages);
        copy->setObjectName(QStringLiteral("webCopy_%1").arg(page->id));
        // The address is captured by value because the button outlives this loop and the list.
        connect(copy, &QPushButton::clicked, this,
                [address] { QApplication::clipboard()->setText(address); });
        m_pageRows->addWidget(new QLabel(UiText(page->name), m_pages), row, 0);
        m_pageRows->addWidget(field, row, 1);
        m_pageRows->addWidget(copy, row, 2);
        ++row;
    }
    // The codes go below the last row, across all three columns. By then row equals the number of
    // pages: 4, or 5 with the remote, which adds a second code.
    auto* codes = new QHBoxLayout;
    for (const auto& [page, address] : pages) {
        if (page->qrCode) {
            codes->addLayout(QrCodeBox(m_pages, *page, address));
        }
    }
    codes->addStretch();
    m_pageRows->addLayout(codes, row, 0, 1, 3);
}
