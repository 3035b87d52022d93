#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// Reading numbers at the start of outside text, in the way C's formatted input reads them:
// blanks first are skipped, then an optional sign and decimal digits. Nothing here is undefined
// for any input: a value beyond the range of int is clamped to INT_MIN or INT_MAX.

// Reads an integer at the start of text. On success stores it, drops what was read from text
// and returns true; returns false (text and value unchanged) when no digit follows the blanks
// and the sign.
bool ReadLeadingInt(std::string_view& text, int& value);

// Reads a decimal number with a point as separator ("12", "12.5", "-0.5", ".5") likewise.
bool ReadLeadingDecimal(std::string_view& text, double& value);

// A whole number written in decimal digits alone, at most maxDigits of them (18 at most, so that it
// fits): no sign, no blanks, nothing before or after. None for anything else, empty text included.
// How numbers that come in addresses and file names are read.
std::optional<std::int64_t> ReadDigitsOnly(std::string_view text, std::size_t maxDigits);

// a * b / c without overflow in between, rounded to the nearest integer, halves away from zero:
// how points become pixels and dialog units become pixels. c must not be 0.
int MulDiv(int a, int b, int c);
