// The screens as Qt lists them, handed to the program's monitor list.
#include "ui/QtScreenProvider.h"

#include <QGuiApplication>
#include <QScreen>

#include "ui/QtConversions.h"

// Reads the screens afresh from Qt at each call, turns each into a MonitorElement and hands the
// provider to the shared monitor list. Nothing is cached here, so a list reflects the screens of
// the moment it was asked for.
std::vector<MonitorElement> CQtScreenProvider::ListScreens() const {
    std::vector<MonitorElement> list;
    const QScreen* primary = QGuiApplication::primaryScreen();
    for (QScreen* screen : QGuiApplication::screens()) {
        MonitorElement element;
        element.m_rect = ToRect(screen->geometry());
        element.m_workArea = ToRect(screen->availableGeometry());
        element.m_primary = screen == primary;
        element.m_deviceName = CoreText(screen->name());
        // The id is the QScreen's address, so it tells screens apart only while Qt keeps those
        // objects.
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
