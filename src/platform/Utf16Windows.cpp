// UTF-8 paths and texts converted to Windows' UTF-16 and back, at the seam with the system.
#include "platform/Utf16Windows.h"

#include <algorithm>

#include <windows.h>

// Two calls do the conversion: the first, given no buffer, returns how many UTF-16 units are
// needed, and the second fills a string of that length.
std::wstring Utf16(const std::string& utf8) {
    // The system call rejects a length of 0, so an empty text is answered before it.
    if (utf8.empty()) {
        return {};
    }
    const int size = static_cast<int>(utf8.size());
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    // A failed call returns 0, which yields an empty string.
    std::wstring wide(static_cast<size_t>(std::max(length, 0)), L'\0');
    if (length > 0) {
        ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
    }
    return wide;
}

std::string Utf8(const std::wstring& utf16) {
    if (utf16.empty()) {
        return {};
    }
    const int size = static_cast<int>(utf16.size());
    const int length = ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<size_t>(std::max(length, 0)), '\0');
    if (length > 0) {
        ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, text.data(), length, nullptr, nullptr);
    }
    return text;
}

std::wstring WidePath(const std::string& path) {
    std::wstring wide = Utf16(path);
    std::replace(wide.begin(), wide.end(), L'/', L'\\');
    return wide;
}

std::string ProgramPath(const std::wstring& widePath) {
    std::string path = Utf8(widePath);
    // Each byte of a multi-byte UTF-8 character is 0x80 or above, so this cannot split one.
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}
