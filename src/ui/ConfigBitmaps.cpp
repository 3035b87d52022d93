// Draws the display settings dialog's button pictures.
#include "ui/ConfigBitmaps.h"

#include <QPainter>
#include <QRadialGradient>

namespace {

// Paints small square pictures whose every measure is a fraction of the side, so they scale to any
// size. DrawConfigBitmap prepares a transparent pixmap and a smoothing painter, then hands both to
// the helper for the picture asked for.
void DrawDot(QPainter& painter, int side, const QColor& colour) {
    const QRectF disc(side * 0.15, side * 0.15, side * 0.7, side * 0.7);
    // The light's centre lies up and left of the disc's, which makes the dot look like a lit ball.
    QRadialGradient shine(disc.center() - QPointF(side * 0.12, side * 0.12), side * 0.45);
    shine.setColorAt(0, colour.lighter(170));
    shine.setColorAt(1, colour);
    painter.setPen(QPen(colour.darker(160), side / 16.0));
    painter.setBrush(shine);
    painter.drawEllipse(disc);
}

void DrawInformationSign(QPainter& painter, int side) {
    const QColor blue(30, 90, 200);
    painter.setPen(QPen(blue.darker(140), side / 16.0));
    painter.setBrush(blue);
    painter.drawEllipse(QRectF(side * 0.06, side * 0.06, side * 0.88, side * 0.88));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    // Dot and stem share the middle axis: at a side of 100 the dot spans 43 to 57 and the stem
    // 43.5 to 56.5.
    painter.drawEllipse(QRectF(side * 0.43, side * 0.2, side * 0.14, side * 0.14));
    painter.drawRoundedRect(QRectF(side * 0.435, side * 0.4, side * 0.13, side * 0.4), side * 0.03,
                            side * 0.03);
}

} // namespace

QPixmap DrawConfigBitmap(ConfigBitmap bitmap, int side) {
    QPixmap pixmap(side, side);
    // A new pixmap's content is undefined, so it is cleared before anything is painted.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    switch (bitmap) {
    case ConfigBitmap::GreenDot:
        DrawDot(painter, side, QColor(20, 170, 40));
        break;
    case ConfigBitmap::GreyDot:
        DrawDot(painter, side, QColor(140, 140, 140));
        break;
    case ConfigBitmap::InformationSign:
        DrawInformationSign(painter, side);
        break;
    }
    return pixmap;
}
