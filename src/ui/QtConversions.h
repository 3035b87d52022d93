#pragma once

#include <string>
#include <string_view>

#include <QColor>
#include <QRect>
#include <QString>

#include "base/ColorRef.h"
#include "base/Language.h"
#include "base/Rect.h"

// Values cross between the core's types and Qt's here: rectangles (the core's right and bottom
// edges are exclusive), colours, and texts (the core's Windows-1252 bytes).
QRect ToQRect(const Rect& rect);
Rect ToRect(const QRect& rect);
QColor ToQColor(ColorRef colour);

QString UiText(std::string_view cp1252);
// The current language's variant.
QString UiText(const TextPair& text);
std::string CoreText(const QString& text);
