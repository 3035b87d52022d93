#include "base/Json.h"

#include "base/Windows1252.h"

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

bool NeedsEscape(char c) {
    return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20;
}

void AppendEscaped(std::string& out, char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20) {
        out += "\\u00";
        out += kHexDigits[byte >> 4];
        out += kHexDigits[byte & 0xF];
    } else {
        out += '\\';
        out += c;
    }
}

// Copies the runs between the bytes that need escaping as `copy` does.
template <typename Copy> void AppendQuoted(std::string& out, std::string_view text, Copy copy) {
    out += '"';
    std::size_t run = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (NeedsEscape(text[i])) {
            copy(out, text.substr(run, i - run));
            AppendEscaped(out, text[i]);
            run = i + 1;
        }
    }
    copy(out, text.substr(run));
    out += '"';
}

} // namespace

void AppendJsonString(std::string& out, std::string_view text) {
    AppendQuoted(out, text, [](std::string& to, std::string_view run) { to += run; });
}

void AppendCp1252JsonString(std::string& out, std::string_view cp1252) {
    AppendQuoted(out, cp1252, AppendCp1252AsUtf8);
}
