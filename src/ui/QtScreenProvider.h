#pragma once

#include "base/Rect.h"
#include "display/Monitors.h"

// The screens as Qt lists them, in QGuiApplication::screens() order.
class CQtScreenProvider : public IScreenProvider {
public:
    std::vector<MonitorElement> ListScreens() const override;
};

// Gives the program's monitor list its Qt screens. Call once the QGuiApplication exists.
void InstallQtScreenProvider();

// The primary screen's full area from its origin; empty without a screen.
Rect PrimaryScreenArea();
