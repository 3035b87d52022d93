// Where the tray menu opens: beside the icon, never over it, and on the screen.
#include "ui/TrayMenuPlace.h"

#include <algorithm>

QPoint TrayMenuPlace(const QRect& icon, const QPoint& cursor, const QSize& menu, const QRect& screen) {
    if (!icon.isValid() || !screen.contains(icon.center())) {
        return cursor;
    }
    // QRect::right() is inclusive, hence the + 1; std::max keeps the bounds in order for a menu
    // wider than the screen.
    const int x =
        std::clamp(cursor.x(), screen.left(), std::max(screen.left(), screen.right() + 1 - menu.width()));
    const bool iconAbove = icon.center().y() < screen.center().y();
    const int y = iconAbove ? icon.bottom() + 1 : icon.top() - menu.height();
    return {x, std::clamp(y, screen.top(), std::max(screen.top(), screen.bottom() + 1 - menu.height()))};
}
