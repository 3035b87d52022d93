// Decodes the fixed fields of a result line's payload, each text cut to its width.
#include "intake/ResultLine.h"

#include <array>
#include <span>
#include <variant>

#include "base/Numbers.h"
#include "base/Tokens.h"

namespace {

using TextSlot = std::string_view ResultFields::*;
using IntSlot = int ResultFields::*;
using DecimalSlot = double ResultFields::*;

struct FieldFormat {
    std::variant<TextSlot, IntSlot, DecimalSlot> slot;
    size_t width = 0; // texts only
};

constexpr FieldFormat Text(TextSlot slot, size_t width = kTextFieldWidth) {
    return {slot, width};
}
constexpr FieldFormat Int(IntSlot slot) {
    return {slot};
}
constexpr FieldFormat Decimal(DecimalSlot slot) {
    return {slot};
}

constexpr FieldFormat kVersion = Text(&ResultFields::version, kShortFieldWidth);
constexpr FieldFormat kPass = Int(&ResultFields::pass);
constexpr FieldFormat kDistance = Decimal(&ResultFields::distance);
constexpr FieldFormat kNation = Text(&ResultFields::nation);
constexpr FieldFormat kRace = Text(&ResultFields::race);

// From the overall rank to the status, every layout has the same fields in the same order.
constexpr std::array kCommonFields = {
    Int(&ResultFields::rankOverall),
    Int(&ResultFields::rankCategory),
    Int(&ResultFields::rankSex),
    Int(&ResultFields::bib),
    Text(&ResultFields::lastName),
    Text(&ResultFields::firstName),
    Text(&ResultFields::sex, kShortFieldWidth),
    Text(&ResultFields::categoryShort, kShortFieldWidth),
    Text(&ResultFields::categoryLong, kLongCategoryWidth),
    Text(&ResultFields::team),
    Text(&ResultFields::time),
    Text(&ResultFields::detector, kShortFieldWidth),
    Int(&ResultFields::status),
};

template <size_t N>
constexpr std::array<FieldFormat, N + kCommonFields.size()>
WithCommonFields(std::array<FieldFormat, N> head) {
    std::array<FieldFormat, N + kCommonFields.size()> fields{};
    for (size_t i = 0; i < N; ++i) {
        fields[i] = head[i];
    }
    for (size_t i = 0; i < kCommonFields.size(); ++i) {
        fields[N + i] = kCommonFields[i];
    }
    return fields;
}

struct Layout {
    std::string_view version;
    std::span<const FieldFormat> fields;
};

constexpr auto kKq04 = WithCommonFields(std::array{kVersion, kPass});
constexpr auto kKq05 = WithCommonFields(std::array{kVersion, kPass, kDistance, kNation});
constexpr auto kKq06 = WithCommonFields(std::array{kVersion, kPass, kDistance, kNation, kRace});
// Payload positions 3 to 19 are the "kq06" fields after the version; 1 and 2 are not used.
constexpr auto kPayload = WithCommonFields(std::array{kPass, kDistance, kNation, kRace});
static_assert(kKq04.size() == 15 && kKq05.size() == 17 && kKq06.size() == 18);
static_assert(kPayload.size() + 2 == kRequiredPayloadFields);

constexpr std::array<Layout, 3> kDetectionLayouts = {{
    {"kq04", kKq04},
    {"kq05", kKq05},
    {"kq06", kKq06},
}};

enum class Reading {
    Strict,  // detection lines: a field must be well formed or the layout does not match
    Lenient, // payloads: empty texts allowed, a field without a number reads as 0
};

// Stores one field's text into its slot. In strict reading a number must fill its field
// unless it is the line's last field, where anything after it is ignored.
bool StoreField(const FieldFormat& format, std::string_view raw, Reading reading, bool last,
                ResultFields& fields) {
    if (const auto* text = std::get_if<TextSlot>(&format.slot)) {
        if (reading == Reading::Strict && raw.empty()) {
            return false;
        }
        fields.*(*text) = raw.substr(0, format.width);
        return true;
    }
    std::string_view rest = raw;
    bool read = false;
    if (const auto* integer = std::get_if<IntSlot>(&format.slot)) {
        int value = 0;
        read = ReadLeadingInt(rest, value);
        fields.*(*integer) = value;
    } else {
        double value = 0.0;
        read = ReadLeadingDecimal(rest, value);
        fields.*(std::get<DecimalSlot>(format.slot)) = value;
    }
    return reading == Reading::Lenient || (read && (last || rest.empty()));
}

bool ReadLayout(std::string_view line, const Layout& layout, ResultFields& fields) {
    fields = ResultFields{};
    for (size_t i = 0; i < layout.fields.size(); ++i) {
        const bool last = i + 1 == layout.fields.size();
        const size_t end = last ? line.size() : line.find('\\');
        if (end == std::string_view::npos) {
            return false;
        }
        if (!StoreField(layout.fields[i], line.substr(0, end), Reading::Strict, last, fields)) {
            return false;
        }
        line.remove_prefix(last ? end : end + 1);
    }
    return fields.version == layout.version;
}

} // namespace

bool ReadDetectionLine(std::string_view line, ResultFields& fields) {
    // A layout matches only lines carrying its own version tag, so the tag alone picks the one
    // layout worth reading.
    const std::string_view version = line.substr(0, line.find('\\')).substr(0, kShortFieldWidth);
    for (const Layout& layout : kDetectionLayouts) {
        if (layout.version == version && ReadLayout(line, layout, fields)) {
            return true;
        }
    }
    fields = ResultFields{};
    return false;
}

void SplitPayload(std::string_view payload, std::vector<std::string_view>& tokens) {
    SplitTokenViews(payload, "\\", tokens);
}

bool ReadPayloadFields(const std::vector<std::string_view>& tokens, ResultFields& fields) {
    fields = ResultFields{};
    if (tokens.size() < kRequiredPayloadFields) {
        return false;
    }
    constexpr size_t kFirstUsed = 2;
    for (size_t i = 0; i < kPayload.size(); ++i) {
        StoreField(kPayload[i], tokens[kFirstUsed + i], Reading::Lenient, false, fields);
    }
    if (tokens.size() > kRequiredPayloadFields) {
        fields.timeToFirst = tokens[kRequiredPayloadFields].substr(0, kTextFieldWidth);
    }
    if (tokens.size() > kRequiredPayloadFields + 1) {
        fields.timeToPrevious = tokens[kRequiredPayloadFields + 1].substr(0, kTextFieldWidth);
    }
    return true;
}
