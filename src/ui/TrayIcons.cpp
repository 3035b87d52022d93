#include "ui/TrayIcons.h"

#include <array>

#include <QPainter>
#include <QPainterPath>

#include "intake/WindowMessages.h"

namespace {

// Each state differs in colour and in shape, so it reads also for colour-blind users and at 16 px.
QColor DiscColour(int iconId) {
    switch (iconId) {
    case IDI_CONNECTED:
        return {0x2E, 0x9D, 0x3A};
    case IDI_CONNECTING:
        return {0xF0, 0xA0, 0x1E};
    default:
        return {0xD0, 0x2C, 0x2C};
    }
}

void DrawCheckMark(QPainter& painter, qreal s) {
    QPainterPath path;
    path.moveTo(0.28 * s, 0.52 * s);
    path.lineTo(0.44 * s, 0.68 * s);
    path.lineTo(0.73 * s, 0.34 * s);
    painter.drawPath(path);
}

void DrawCross(QPainter& painter, qreal s) {
    painter.drawLine(QPointF(0.33 * s, 0.33 * s), QPointF(0.67 * s, 0.67 * s));
    painter.drawLine(QPointF(0.67 * s, 0.33 * s), QPointF(0.33 * s, 0.67 * s));
}

void DrawDots(QPainter& painter, qreal s) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    const qreal radius = 0.075 * s;
    for (qreal x : {0.29, 0.5, 0.71}) {
        painter.drawEllipse(QPointF(x * s, 0.5 * s), radius, radius);
    }
}

// A small amber clock face over the bottom right quarter.
void DrawSilentBadge(QPainter& painter, qreal s) {
    const QPointF centre(0.74 * s, 0.74 * s);
    const qreal radius = 0.25 * s;
    painter.setPen(QPen(QColor(0x20, 0x20, 0x20), qMax(1.0, s / 16)));
    painter.setBrush(QColor(0xF0, 0xA0, 0x1E));
    painter.drawEllipse(centre, radius, radius);
    painter.setPen(QPen(QColor(0x20, 0x20, 0x20), qMax(1.0, s * 0.07), Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(centre, centre + QPointF(0, -0.65 * radius));
    painter.drawLine(centre, centre + QPointF(0.5 * radius, 0));
}

} // namespace

QPixmap DrawTrayIcon(int iconId, int size, TrayBadge badge) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);

    const qreal s = size;
    const qreal rim = qMax(1.0, s / 16);
    painter.setPen(QPen(QColor(0x20, 0x20, 0x20), rim));
    painter.setBrush(DiscColour(iconId));
    painter.drawEllipse(QRectF(rim / 2, rim / 2, s - rim, s - rim));

    QPen mark(Qt::white, qMax(1.5, s * 0.12), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(mark);
    painter.setBrush(Qt::NoBrush);
    switch (iconId) {
    case IDI_CONNECTED:
        DrawCheckMark(painter, s);
        break;
    case IDI_CONNECTING:
        DrawDots(painter, s);
        break;
    default:
        DrawCross(painter, s);
        break;
    }
    if (badge == TrayBadge::Silent) {
        DrawSilentBadge(painter, s);
    }
    return pixmap;
}

int TrayIconFor(int state) {
    switch (state) {
    case CONNECTION_CONNECTED:
        return IDI_CONNECTED;
    case CONNECTION_CONNECTING:
        return IDI_CONNECTING;
    default:
        return IDI_NOT_CONNECTED;
    }
}

QIcon TrayIcon(int iconId, TrayBadge badge) {
    static constexpr std::array kSizes{16, 22, 24, 32, 48, 64, 128};
    QIcon icon;
    for (int size : kSizes) {
        icon.addPixmap(DrawTrayIcon(iconId, size, badge));
    }
    return icon;
}
