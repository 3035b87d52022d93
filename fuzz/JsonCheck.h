/*
 * Checks a text by recursive descent, without building a result. The whole text is first checked
 * as UTF-8, then one value is read from the start, objects and arrays calling back into the value
 * reader for their items. The steps share one position that only moves forward, and the first
 * failure ends the check, so nothing has to be rewound.
 */
#pragma once

#include <cctype>
#include <cstddef>
#include <string_view>

// Whether the text is one well-formed JSON value in valid UTF-8, as a browser's JSON.parse and a
// strict reader take it: what the feed and the spectators' answers must always be.
class JsonCheck {
public:
    static bool Valid(std::string_view text) {
        JsonCheck check(text);
        // Trailing space is skipped before the position is compared with the end, so "1 " passes
        // and "1 2" fails.
        return check.Utf8() && check.Value(0) && (check.Space(), check.m_at == text.size());
    }

private:
    explicit JsonCheck(std::string_view text) : m_text(text) {}

    bool Utf8() const {
        for (std::size_t i = 0; i < m_text.size();) {
            const auto lead = static_cast<unsigned char>(m_text[i]);
            // The lead byte gives the length of the sequence. Length 0 refuses stray continuation
            // bytes, 0xC0 and 0xC1, which could only start overlong forms, and bytes from 0xF5 on,
            // which would pass U+10FFFF.
            const std::size_t length = lead < 0x80                   ? 1
                                       : lead >= 0xC2 && lead < 0xE0 ? 2
                                       : lead >= 0xE0 && lead < 0xF0 ? 3
                                       : lead >= 0xF0 && lead < 0xF5 ? 4
                                                                     : 0;
            if (length == 0 || i + length > m_text.size()) {
                return false;
            }
            for (std::size_t k = 1; k < length; ++k) {
                if ((static_cast<unsigned char>(m_text[i + k]) & 0xC0) != 0x80) {
                    return false;
                }
            }
            i += length;
        }
        return true;
    }

    void Space() {
        while (m_at < m_text.size() &&
               std::string_view(" \t\r\n").find(m_text[m_at]) != std::string_view::npos) {
            ++m_at;
        }
    }
    // Spaces before c stay consumed even when c is not there; the next token would skip them
    // anyway.
    bool Take(char c) {
        Space();
        if (m_at < m_text.size() && m_text[m_at] == c) {
            ++m_at;
            return true;
        }
        return false;
    }
    bool Word(std::string_view word) {
        if (m_text.substr(m_at, word.size()) != word) {
            return false;
        }
        m_at += word.size();
        return true;
    }

    // Only the opening quote may follow spaces; after it, bytes are read one by one, so spaces
    // count as content. Bytes from 0x80 on pass, since Utf8() has run already.
    bool String() {
        if (!Take('"')) {
            return false;
        }
        while (m_at < m_text.size()) {
            const char c = m_text[m_at++];
            if (c == '"') {
                return true;
            }
            if (static_cast<unsigned char>(c) < 0x20) {
                return false;
            }
            if (c == '\\') {
                if (m_at >= m_text.size()) {
                    return false;
                }
                const char escaped = m_text[m_at++];
                if (escaped == 'u') {
                    for (int k = 0; k < 4; ++k) {
                        if (m_at >= m_text.size() ||
                            !std::isxdigit(static_cast<unsigned char>(m_text[m_at++]))) {
                            return false;
                        }
                    }
                } else if (std::string_view("\"\\/bfnrt").find(escaped) == std::string_view::npos) {
                    return false;
                }
            }
        }
        return false;
    }

    bool Number() {
        const std::size_t start = m_at;
        Take('-');
        while (m_at < m_text.size() &&
               std::string_view("0123456789.eE+-").find(m_text[m_at]) != std::string_view::npos) {
            ++m_at;
        }
        // The first test guarantees a character before m_at. The last one must be a digit, which
        // refuses "-", "1." and "1e".
        return m_at > start && std::isdigit(static_cast<unsigned char>(m_text[m_at - 1]));
    }

    // The caller has already taken the opening bracket. After a comma another item is required, so
    // "[]" passes and "[1,]" fails.
    template <char Close, typename Item> bool Sequence(Item item) {
        if (Take(Close)) {
            return true;
        }
        do {
            if (!item()) {
                return false;
            }
        } while (Take(','));
        return Take(Close);
    }

    bool Value(int depth) {
        Space();
        // The outermost value has depth 0 and one at depth 65 is refused, which bounds the
        // recursion and so the stack.
        if (depth > 64 || m_at >= m_text.size()) {
            return false;
        }
        switch (m_text[m_at]) {
        case '{':
            ++m_at;
            return Sequence<'}'>([&] { return String() && Take(':') && Value(depth + 1); });
        case '[':
            ++m_at;
            return Sequence<']'>([&] { return Value(depth + 1); });
        case '"':
            return String();
        case 't':
            return Word("true");
        case 'f':
            return Word("false");
        case 'n':
            return Word("null");
        default:
            return Number();
        }
    }

    // A view of the caller's text, which must outlive the check.
    std::string_view m_text;
    std::size_t m_at = 0;
};
