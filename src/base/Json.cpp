// Escaping text into JSON strings, from UTF-8 or from Windows-1252.
#include "base/Json.h"

#include "base/Windows1252.h"

namespace {

// Builds quoted JSON strings with one shared scan, which is handed a test for special bytes and a
// function that writes them. Both entry points append to the caller's string and differ only in
// whether bytes from 0x80 on are converted too.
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

// Copies the text a run at a time up to each byte `special` picks, which `write` appends.
template <typename Special, typename Write>
void AppendQuoted(std::string& out, std::string_view text, Special special, Write write) {
    out += '"';
    std::size_t run = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (special(text[i])) {
            out.append(text.data() + run, i - run);
            write(out, text[i]);
            run = i + 1;
        }
    }
    // The rest after the last special byte, or the whole text if there was none; without this the
    // end would be lost.
    out.append(text.data() + run, text.size() - run);
    out += '"';
}

} // namespace

void AppendJsonString(std::string& out, std::string_view text) {
    AppendQuoted(out, text, NeedsEscape, AppendEscaped);
}

void AppendCp1252JsonString(std::string& out, std::string_view cp1252) {
    AppendQuoted(
        out, cp1252, [](char c) { return NeedsEscape(c) || static_cast<unsigned char>(c) >= 0x80; },
        [](std::string& to, char c) {
            if (NeedsEscape(c)) {
                AppendEscaped(to, c);
            } else {
                AppendCp1252AsUtf8(to, std::string_view(&c, 1));
            }
        });
}
