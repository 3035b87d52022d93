#include "ui/QtScreenProvider.h"

#include <QGuiApplication>
#include <QScreen>

#include "base/Windows1252.h"

std::vector<MonitorElement> CQtScreenProvider::ListScreens() const {
    std::vector<MonitorElement> list;
    const QScreen* primary = QGuiApplication::primaryScreen();
    for (QScreen* screen : QGuiApplication::screens()) {
        MonitorElement element;
        element.m_rect = ToRect(screen->geometry());
        element.m_workArea = ToRect(screen->availableGeometry());
        element.m_primary = screen == primary;
        element.m_deviceName = Utf8ToCp1252(screen->name().toStdString());
        element.m_id = reinterpret_cast<std::uintptr_t>(screen);
        list.push_back(std::move(element));
    }
    return list;
}

void InstallQtScreenProvider() {
    ProgramMonitors().SetScreenProvider(std::make_shared<CQtScreenProvider>());
}

Rect PrimaryScreenArea() {
    const QScreen* primary = QGuiApplication::primaryScreen();
    return primary ? ToRect(primary->geometry()) : Rect{};
}

Rect ToRect(const QRect& rect) {
    return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

QRect ToQRect(const Rect& rect) {
    return QRect(rect.left, rect.top, rect.Width(), rect.Height());
}
