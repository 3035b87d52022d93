#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where the tray menu opens: at the cursor's column, but beside the icon, never over it, so that
// a second click on the icon reaches the icon rather than the menu's first item. Below an icon in
// the upper half of the screen, above one in the lower half; kept on the screen. Without the
// icon's rectangle (some trays do not tell it), at the cursor.
QPoint TrayMenuPlace(const QRect& icon, const QPoint& cursor, const QSize& menu, const QRect& screen);
