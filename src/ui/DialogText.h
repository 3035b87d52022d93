#pragma once

#include <string>
#include <string_view>

#include <QString>

#include "base/Language.h"

// Texts cross between the core's Windows-1252 bytes and Qt here.
QString UiText(std::string_view cp1252);
// The current language's variant.
QString UiText(const TextPair& text);
std::string CoreText(const QString& text);

// Widgets are found by their control id: "edit1047", "button1", "combo1003".
QString ControlName(const char* kind, int id);
