#pragma once

#include <QPixmap>

// The display settings dialog's button pictures, drawn here on a transparent ground.
enum class ConfigBitmap {
    GreenDot,        // the display window is shown
    GreyDot,         // it is hidden
    InformationSign, // help
};

QPixmap DrawConfigBitmap(ConfigBitmap bitmap, int side);
