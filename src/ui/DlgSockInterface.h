#pragma once

#include <string>

#include <QDialog>

class QLineEdit;

// Where the timing software runs: host, port and the seconds between connection attempts.
// Modal; OK keeps it open until the port is a whole number and the seconds are 3 to 60.
class CDlgSockInterface : public QDialog {
    Q_OBJECT

public:
    static constexpr int kHostId = 1000;
    static constexpr int kPortId = 1001;
    static constexpr int kReconnectId = 1002;

    explicit CDlgSockInterface(QWidget* parent = nullptr);

    void SetValues(const std::string& host, int port, int reconnectSeconds);
    // The values taken at OK.
    const std::string& Host() const { return m_host; }
    int Port() const { return m_port; }
    int ReconnectSeconds() const { return m_reconnectSeconds; }

    void accept() override;

private:
    QLineEdit* m_hostEdit = nullptr;
    QLineEdit* m_portEdit = nullptr;
    QLineEdit* m_reconnectEdit = nullptr;
    std::string m_host;
    int m_port = 0;
    int m_reconnectSeconds = 0;
};
