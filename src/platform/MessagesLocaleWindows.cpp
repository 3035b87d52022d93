// The language of the user's Windows interface, as a locale name.
#include "platform/MessagesLocale.h"

#include <windows.h>

#include "platform/Utf16Windows.h"

std::string MessagesLocaleName() {
    // The language of the user's Windows menus and messages, as "fr-FR".
    wchar_t name[LOCALE_NAME_MAX_LENGTH];
    const LCID language = MAKELCID(::GetUserDefaultUILanguage(), SORT_DEFAULT);
    const int length = ::LCIDToLocaleName(language, name, LOCALE_NAME_MAX_LENGTH, 0);
    return length > 1 ? Utf8(std::wstring(name, static_cast<size_t>(length - 1))) : std::string();
}
