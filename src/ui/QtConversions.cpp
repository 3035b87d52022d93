// Values crossing between the core's types and Qt's: rectangles, colours and texts.
#include "ui/QtConversions.h"

#include "base/Windows1252.h"

QRect ToQRect(const Rect& rect) {
    return QRect(rect.left, rect.top, rect.Width(), rect.Height());
}

Rect ToRect(const QRect& rect) {
    // QRect's right() is left + width - 1, so the exclusive edges are built from the width and
    // height instead. A QRect at left 10 with width 5 has right() 14 and gives a Rect right of 15.
    return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

QColor ToQColor(ColorRef colour) {
    return QColor(RedOf(colour), GreenOf(colour), BlueOf(colour));
}

QString UiText(std::string_view cp1252) {
    return QString::fromStdString(Cp1252ToUtf8(cp1252));
}

QString UiText(const TextPair& text) {
    return UiText(Tr(text));
}

std::string CoreText(const QString& text) {
    return Utf8ToCp1252(text.toStdString());
}
