#pragma once

#include <optional>

#include "config/Settings.h"
#include "display/ViewSet.h"

class CDisplayState;

// What the web pages draw from: the display window's state and what the window shows it with. The
// Qt layer answers from the window.
class IDisplaySource {
public:
    virtual ~IDisplaySource() = default;
    // None while there is no display window.
    virtual CDisplayState* State() = 0;
    // The state as the window shows it, with its configuration and sponsor pictures; none while
    // there is no display window.
    virtual std::optional<CWindowShown> Window() = 0;
    // The program's settings now (the event's name the spectators' page carries).
    virtual SettingsValues Settings() const = 0;
};
