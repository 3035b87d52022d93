#pragma once

#include <QDialog>

class CWebDisplay;
class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;

// The browser display for the operator: turn it on, choose the port and the address it listens on,
// and read the addresses to type into a television's or tablet's browser. Apply writes the settings
// and starts the server again; the dialog stays open to show the outcome.
class CDlgWebDisplay : public QDialog {
    Q_OBJECT

public:
    explicit CDlgWebDisplay(CWebDisplay& web, QWidget* parent = nullptr);

    // Takes the fields: keeps and writes them and starts the server again. False, with a message,
    // when the address is not an IP address.
    bool Apply();

private:
    void ShowState();

    CWebDisplay& m_web;
    QCheckBox* m_enabled = nullptr;
    QSpinBox* m_port = nullptr;
    QLineEdit* m_address = nullptr;
    QLabel* m_state = nullptr;
    QLabel* m_addresses = nullptr;
};
