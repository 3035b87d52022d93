/*
 * Builds a quoted JSON string byte by byte at the end of the caller's buffer.
 */
#include "base/Json.h"

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

} // namespace

void AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up would otherwise compare below 0x20 and be
        // escaped.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            out += "\\u00";
            out += kHexDigits[byte >> 4];
            out += kHexDigits[byte & 0xF];
        } else {
            out += c;
        }
    }
    out += '"';
}
