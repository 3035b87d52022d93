/*
 * Converts Windows-1252 text to QString and back, with UTF-8 as the step between; a TextPair first
 * goes through Tr.
 */
#include "ui/DialogText.h"

#include "base/Windows1252.h"

QString UiText(std::string_view cp1252) {
    return QString::fromStdString(Cp1252ToUtf8(cp1252));
}

QString UiText(const TextPair& text) {
    return UiText(Tr(text));
}

std::string CoreText(const QString& text) {
    return Utf8ToCp1252(text.toStdString());
}

QString ControlName(const char* kind, int id) {
    return QString::fromLatin1(kind) + QString::number(id);
}
