// Draws the tray icons: the emblem, with a badge for each connection state.
#include "ui/TrayIcons.h"

#include <array>

#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

#include "intake/WindowMessages.h"

namespace {

// A state other than "not connected" puts a badge on the emblem's lower right corner, told apart
// by colour and by its mark, so that it reads also for colour-blind users and at 16 px.
QColor BadgeColour(int iconId, TrayBadge badge) {
    // The silent kind counts only for the connected icon; connecting keeps its one colour
    // whichever badge is passed.
    if (iconId != IDI_CONNECTED) {
        return {0xF0, 0xA0, 0x1E};
    }
    return badge == TrayBadge::Silent ? QColor(0x6E, 0x86, 0x5A) : QColor(0x2E, 0x9D, 0x3A);
}

void DrawCheckMark(QPainter& painter, const QRectF& badge) {
    // Maps fractions of the badge to painter coordinates, (0, 0) being its top-left corner and (1,
    // 1) its bottom-right.
    const auto at = [&badge](qreal x, qreal y) {
        return QPointF(badge.left() + x * badge.width(), badge.top() + y * badge.height());
    };
    QPainterPath path;
    path.moveTo(at(0.26, 0.53));
    path.lineTo(at(0.43, 0.70));
    path.lineTo(at(0.75, 0.33));
    painter.drawPath(path);
}

void DrawDots(QPainter& painter, const QRectF& badge) {
    // The dots are filled, not stroked, so the pen and empty brush set by DrawBadge are replaced.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    const qreal radius = 0.1 * badge.width();
    for (qreal x : {0.24, 0.5, 0.76}) {
        painter.drawEllipse(QPointF(badge.left() + x * badge.width(), badge.center().y()), radius, radius);
    }
}

void DrawClockHands(QPainter& painter, const QRectF& badge) {
    const QPointF centre = badge.center();
    painter.drawLine(centre, centre + QPointF(0, -0.3 * badge.height()));
    painter.drawLine(centre, centre + QPointF(0.22 * badge.width(), 0));
}

void DrawBadge(QPainter& painter, int iconId, TrayBadge kind, qreal s) {
    const qreal rim = qMax(1.0, s / 20);
    // Half the rim is taken off because the pen straddles the outline. At 16 pixels the rim is 1
    // and the rectangle runs from 7.36 to 15.5, so the rim's outer edge ends exactly at 16.
    const QRectF badge(0.46 * s, 0.46 * s, 0.54 * s - rim / 2, 0.54 * s - rim / 2);
    painter.setPen(QPen(Qt::white, rim));
    painter.setBrush(BadgeColour(iconId, kind));
    painter.drawEllipse(badge);

    // The floor keeps the mark visible when small: at 16 pixels 0.09 of the size is 1.44, so 1.5
    // is used, while 32 gives 2.88.
    painter.setPen(QPen(Qt::white, qMax(1.5, s * 0.09), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    if (iconId == IDI_CONNECTED && kind == TrayBadge::Silent) {
        DrawClockHands(painter, badge);
    } else if (iconId == IDI_CONNECTED) {
        DrawCheckMark(painter, badge);
    } else {
        DrawDots(painter, badge);
    }
}

} // namespace

// The emblem is compiled into this static library; naming its resource keeps the linker from
// leaving it out.
static void RegisterEmblem() {
    static const bool registered = [] {
        Q_INIT_RESOURCE(brevane);
        return true;
    }();
    (void)registered;
}

QPixmap DrawTrayIcon(int iconId, int size, TrayBadge badge) {
    RegisterEmblem();
    QPixmap pixmap(size, size);
    // A new pixmap's contents are undefined, so it is cleared before the emblem is drawn.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QSvgRenderer emblem(QStringLiteral(":/brevane.svg"));
    emblem.render(&painter, QRectF(0, 0, size, size));
    if (iconId == IDI_CONNECTED || iconId == IDI_CONNECTING) {
        DrawBadge(painter, iconId, badge, size);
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
