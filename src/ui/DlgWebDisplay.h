#pragma once

#include <QDialog>

class CWebDisplay;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

// The browser display for the operator: turn it on, choose the port and the address it listens on
// and the host the handed-out addresses name; turn the phone remote on and renew its key; read
// and copy every address the program serves. Apply writes the settings and starts the server
// again; the dialog stays open to show the outcome.
class CDlgWebDisplay : public QDialog {
    Q_OBJECT

public:
    explicit CDlgWebDisplay(CWebDisplay& web, QWidget* parent = nullptr);

    // Takes the fields: keeps and writes them and starts the server again. False, with a message,
    // when the address is not an IP address.
    bool Apply();

private:
    void ShowState();
    void FillHosts();
    // The operator's choice is kept at once: it names the addresses from now on.
    void OnHostChosen();
    void ShowPages();
    void RenewKey();
    QString ChosenHost() const;

    CWebDisplay& m_web;
    QCheckBox* m_enabled = nullptr;
    QSpinBox* m_port = nullptr;
    QLineEdit* m_address = nullptr;
    QCheckBox* m_remote = nullptr;
    QPushButton* m_renew = nullptr;
    QLabel* m_state = nullptr;
    QComboBox* m_host = nullptr;
    QWidget* m_pages = nullptr;
    QGridLayout* m_pageRows = nullptr;
};
