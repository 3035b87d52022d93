#pragma once

#include <functional>

#include <QApplication>
#include <QDialog>
#include <QTimer>

// Drives the next modal dialog from inside its own event loop: once one is shown, `drive` runs
// with it (and must close it). Watches only while the driver lives, so a dialog that never opens
// leaves nothing behind for the next test.
class CModalDriver {
public:
    explicit CModalDriver(std::function<void(QDialog*)> drive) : m_drive(std::move(drive)) {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                m_timer.stop();
                m_drive(dialog);
            }
        });
        m_timer.start();
    }
    CModalDriver(const CModalDriver&) = delete;
    CModalDriver& operator=(const CModalDriver&) = delete;

private:
    std::function<void(QDialog*)> m_drive;
    QTimer m_timer;
};

template <typename Widget> Widget* Control(QWidget* parent, const QString& name) {
    return parent->findChild<Widget*>(name);
}
