#pragma once

#include <QFont>
#include <QRect>
#include <QString>

// Window layouts drawn in dialog units scale with their font: one unit across is a quarter of the
// font's average character width, one unit down an eighth of its line height.
struct CDialogBaseUnits {
    int x = 0;
    int y = 0;
};

// The font at `points` for a device of `dpiY` pixels per inch. A face that is not installed is
// replaced by the system's closest match, whose metrics are then the ones used.
QFont DialogFont(const QString& face, int points, int dpiY);

// The average width of the 52 Latin letters, rounded, and the font's full line height.
CDialogBaseUnits DialogBaseUnits(const QFont& font);

QRect DialogUnitsToPixels(const QRect& units, CDialogBaseUnits base);
