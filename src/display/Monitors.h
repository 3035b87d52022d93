#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Rect.h"

// One monitor as the system enumerates it; coordinates are in the virtual screen.
struct MonitorElement {
    Rect m_rect;
    // The monitor less task bars and docks.
    Rect m_workArea;
    bool m_primary = false;
    std::string m_deviceName;
    // Whatever identifies the screen to the layer that listed it.
    std::uintptr_t m_id = 0;

    bool operator==(const MonitorElement&) const = default;
};

// The windowing layer's view of the screens, in its enumeration order.
class IScreenProvider {
public:
    virtual ~IScreenProvider() = default;
    virtual std::vector<MonitorElement> ListScreens() const = 0;
};

// The program's monitors, numbered from 1 in enumeration order. Built once by the first
// GetMonitorByNumber and kept, so screens plugged in or moved later keep their old numbers until
// CreateListOfMonitors is called again.
class CMonitorList {
public:
    // Without a provider the list is always empty.
    void SetScreenProvider(std::shared_ptr<const IScreenProvider> provider);

    // Starts from an empty list. A screen whose origin equals the first listed screen's origin is
    // a mirror of it and is left out; only the first screen is compared.
    void CreateListOfMonitors();
    void ClearListOfMonitors();

    // Monitor n (from 1), or none when n is out of range. Builds the list if it is not built.
    std::optional<MonitorElement> GetMonitorByNumber(int number);
    // These two use a built list, or build one for the question and empty it again.
    bool HasSeveralMonitors();
    // The smallest rectangle holding every monitor and the point (0, 0).
    Rect GetMonitorsBounds();

    bool IsBuilt() const { return m_built; }

private:
    template <typename Answer> Answer WithTemporaryList(Answer (CMonitorList::*question)() const);
    bool HoldsSeveral() const;
    Rect Bounds() const;

    std::shared_ptr<const IScreenProvider> m_provider;
    std::vector<MonitorElement> m_monitors;
    bool m_built = false;
};

// The list the display window and the settings dialog share.
CMonitorList& ProgramMonitors();
