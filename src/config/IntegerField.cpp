// The check of a dialog field that holds a whole number in a range, with the messages it shows.
#include "config/IntegerField.h"

#include "base/Numbers.h"

namespace {

constexpr const char* kNotAnInteger = "Tapez un nombre entier.";

// Blanks here are spaces and tabs only.
std::string_view DropBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    return text;
}

std::string OutOfRangeMessage(CIntegerRange range) {
    return "Tapez un nombre entier compris entre " + std::to_string(range.minimum) + " et " +
           std::to_string(range.maximum) + ".";
}

} // namespace

CIntegerFieldCheck CheckIntegerField(std::string_view text, std::optional<CIntegerRange> range) {
    std::string_view rest = text;
    int value = 0;
    // The read advances rest, so what remains must be blank: "12 " passes, "12a" does not.
    if (!ReadLeadingInt(rest, value) || !DropBlanks(rest).empty()) {
        return {std::nullopt, kNotAnInteger};
    }
    // Both bounds are accepted: with 1 to 50, 50 passes and 51 gives the message.
    if (range && (value < range->minimum || value > range->maximum)) {
        return {std::nullopt, OutOfRangeMessage(*range)};
    }
    return {value, {}};
}
