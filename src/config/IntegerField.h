#pragma once

#include <optional>
#include <string>
#include <string_view>

// The check of a dialog field that holds a whole number, with the two messages the dialogs show
// for it. The messages are French whatever the program language.
struct CIntegerRange {
    int minimum;
    int maximum;
};

struct CIntegerFieldCheck {
    // Set when the field is accepted.
    std::optional<int> value;
    // Set when it is refused.
    std::string message;
};

// Blanks around the number are allowed, then an optional sign and digits, nothing else. Without
// a range any int is accepted (a longer number is clamped to the int range).
CIntegerFieldCheck CheckIntegerField(std::string_view text,
                                     std::optional<CIntegerRange> range = std::nullopt);
