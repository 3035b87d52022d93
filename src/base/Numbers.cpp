// Reading numbers in outside text, at its start as C's formatted input does or as digits alone.
#include "base/Numbers.h"

#include <algorithm>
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
// Inline: numbers are read for every field of every received line, and the call cost more than the work.
inline size_t SkipBlanksAndSign(std::string_view text, bool& negative) {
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

// The usual short numbers ("12.5") without the general algorithm: with at most 15 digits the
// digits and the power of ten are exact doubles, and one division rounds correctly. Returns the
// end of the number, or null when the general reader is needed.
const char* ReadShortDecimal(const char* first, const char* last, double& value) {
    constexpr int kMaxDigits = 15;
    constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    long long digits = 0;
    int count = 0;
    int fractionDigits = 0;
    const char* p = first;
    const auto take = [&](char digit) {
        if (++count <= kMaxDigits) {
            digits = digits * 10 + (digit - '0');
        }
    };
    for (; p != last && IsDigit(*p); ++p) {
        take(*p);
    }
    if (p != last && *p == '.') {
        for (++p; p != last && IsDigit(*p); ++p, ++fractionDigits) {
            take(*p);
        }
    }
    if (count == 0 || count > kMaxDigits) {
        return nullptr; // no digit at all, or too many for the short way
    }
    value = static_cast<double>(digits) / kPowersOfTen[fractionDigits];
    return p;
}

} // namespace

std::optional<std::int64_t> ReadDigitsOnly(std::string_view text, std::size_t maxDigits) {
    if (text.empty() || text.size() > std::min<std::size_t>(maxDigits, 18) ||
        !std::all_of(text.begin(), text.end(), IsDigit)) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (const char c : text) {
        value = value * 10 + (c - '0');
    }
    return value;
}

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
    // Only digits and a point: no second sign, and no "inf" or "nan" words.
    if (first == last || !(IsDigit(*first) || *first == '.')) {
        return false;
    }
    double number = 0.0;
    const char* end = ReadShortDecimal(first, last, number);
    if (end == nullptr) {
        const std::from_chars_result result = std::from_chars(first, last, number, std::chars_format::fixed);
        end = result.ptr;
        if (result.ec == std::errc::invalid_argument) {
            return false;
        }
        if (result.ec == std::errc::result_out_of_range) {
            number = HasNonZeroWholePart(first, end) ? std::numeric_limits<double>::max() : 0.0;
        }
    }
    value = negative ? -number : number;
    text.remove_prefix(static_cast<size_t>(end - text.data()));
    return true;
}

int MulDiv(int a, int b, int c) {
    const long long product = static_cast<long long>(a) * b;
    const long long half = c / 2;
    return static_cast<int>(product >= 0 ? (product + half) / c : (product - half) / c);
}
