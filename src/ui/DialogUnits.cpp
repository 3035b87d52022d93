// Dialog layouts drawn in dialog units, turned into pixels by their font.
#include "ui/DialogUnits.h"

#include <QFontMetrics>

#include "base/Numbers.h"
#include "display/PositionFont.h"

// Turns dialog-unit rectangles into pixels in three steps: a font sized for the device, base units
// measured from it, and a scaling by those units.
QFont DialogFont(const QString& face, int points, int dpiY) {
    QFont font(face);
    font.setPixelSize(PointsToPixels(points, dpiY));
    return font;
}

CDialogBaseUnits DialogBaseUnits(const QFont& font) {
    const QFontMetrics metrics(font);
    const int letters = metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // Halving after adding one rounds the average: 390 pixels give 15, then 8 for 7.5.
    return {(letters / 26 + 1) / 2, metrics.height()};
}

QRect DialogUnitsToPixels(const QRect& units, CDialogBaseUnits base) {
    return QRect(MulDiv(units.x(), base.x, 4), MulDiv(units.y(), base.y, 8), MulDiv(units.width(), base.x, 4),
                 MulDiv(units.height(), base.y, 8));
}
