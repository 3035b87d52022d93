#include "base/Numbers.h"

#include <charconv>
#include <climits>
#include <limits>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Position after blanks and an optional sign; negative tells whether the sign was '-'.
size_t SkipBlanksAndSign(std::string_view text, bool& negative) {
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) {
        ++i;
    }
    negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    return i;
}

// Tells an overflow from an underflow: only a number of at least 1 can be too large.
bool HasNonZeroWholePart(const char* first, const char* end) {
    for (; first != end && *first != '.'; ++first) {
        if (*first != '0') {
            return true;
        }
    }
    return false;
}

} // namespace

bool ReadLeadingInt(std::string_view& text, int& value) {
    bool negative = false;
    size_t i = SkipBlanksAndSign(text, negative);
    if (i >= text.size() || !IsDigit(text[i])) {
        return false;
    }
    // Accumulate the magnitude in 64 bits and stop growing it once it is past any int.
    constexpr long long kLimit = static_cast<long long>(INT_MAX) + 1;
    long long magnitude = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        if (magnitude <= kLimit) {
            magnitude = magnitude * 10 + (text[i] - '0');
        }
    }
    if (negative) {
        value = magnitude >= kLimit ? INT_MIN : static_cast<int>(-magnitude);
    } else {
        value = magnitude > INT_MAX ? INT_MAX : static_cast<int>(magnitude);
    }
    text.remove_prefix(i);
    return true;
}

bool ReadLeadingDecimal(std::string_view& text, double& value) {
    bool negative = false;
    const size_t i = SkipBlanksAndSign(text, negative);
    const char* first = text.data() + i;
    const char* last = text.data() + text.size();
    // A second sign is no number; from_chars would take "+-1" as -1 otherwise.
    if (first == last || *first == '-' || *first == '+') {
        return false;
    }
    double number = 0.0;
    const auto [end, error] = std::from_chars(first, last, number, std::chars_format::fixed);
    if (error == std::errc::invalid_argument) {
        return false;
    }
    if (error == std::errc::result_out_of_range) {
        number = HasNonZeroWholePart(first, end) ? std::numeric_limits<double>::max() : 0.0;
    }
    value = negative ? -number : number;
    text.remove_prefix(static_cast<size_t>(end - text.data()));
    return true;
}
