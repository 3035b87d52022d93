#pragma once

#include <string>

#include "config/DisplayConfig.h"
#include "config/Settings.h"

class CDisplayState;

// What the web pages draw from: the display window's state and the configuration it shows. The Qt
// layer answers from the window.
class IDisplaySource {
public:
    virtual ~IDisplaySource() = default;
    // None while there is no display window.
    virtual CDisplayState* State() = 0;
    // The configuration the window shows; its sponsor file is empty while the window shows no
    // sponsor picture.
    virtual C2ndMonConfig WindowConfig() const = 0;
    // The program's settings now (the rows' colours, the event's name).
    virtual SettingsValues Settings() const = 0;
};
