// How the display presents results: its positions, colours and ranges, and the default layout.
#include "config/DisplayConfig.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>

#include "base/Tokens.h"
#include "config/IniStore.h"
#include "config/Log.h"

namespace {

constexpr char kTemplateMark = '\xA4';

// Indexed by the value of LinePosition, so the order must match the enum. The names also start the
// stored keys: changing one makes the values already saved under it unreachable.
constexpr std::array<std::string_view, kLinePositionCount> kPositionNames = {
    "TopLeft",      "CenterLeft", "BottomLeft",  "TopCenter",   "CenterCenter",
    "BottomCenter", "TopRight",   "CenterRight", "BottomRight",
};

// One "%d" of scanf: optional white space, an optional sign, at least one digit. Only the low 8 bits
// of the value matter to a colour, so the value is kept modulo 256 and never overflows.
std::optional<int> ReadLowByteOfInteger(std::string_view text, size_t& pos) {
    while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos]))) {
        ++pos;
    }
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    const size_t digitsStart = pos;
    unsigned value = 0;
    while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
        // Masking at each step gives the same low byte as masking once at the end, because carries
        // only move upwards. "300" goes 3, 30, then 300 & 0xFF = 44.
        value = (value * 10 + static_cast<unsigned>(text[pos] - '0')) & 0xFF;
        ++pos;
    }
    // A sign or blanks without a digit is no number. pos has already moved past them, so a caller
    // cannot retry from the same place.
    if (pos == digitsStart) {
        return std::nullopt;
    }
    // Negative values wrap as in two's complement: -1 gives 255. The outer mask turns the 0x100 of
    // "-0" back into 0.
    return static_cast<int>((negative ? 0x100 - value : value) & 0xFF);
}

constexpr std::string_view kSection = "2Mon";

// Between the names of the further sponsor pictures; no Windows file name holds it.
constexpr char kFileSeparator = '|';

// Names are trimmed and blank ones dropped, so "a.png| |b.png" gives two files. An empty text
// gives an empty list.
std::vector<std::string> SplitFileList(std::string_view text) {
    std::vector<std::string> files;
    for (std::string_view rest = text; !rest.empty();) {
        const size_t cut = rest.find(kFileSeparator);
        const std::string_view name = Trim(rest.substr(0, cut));
        if (!name.empty()) {
            files.emplace_back(name);
        }
        // Without a further separator, the name above took the whole rest, and emptying it here
        // ends the loop.
        rest = cut == std::string_view::npos ? std::string_view{} : rest.substr(cut + 1);
    }
    return files;
}

// The inverse of SplitFileList for names without outer blanks, which reading would trim.
std::string JoinFileList(const std::vector<std::string>& files) {
    std::string text;
    for (const std::string& file : files) {
        if (!text.empty()) {
            text += kFileSeparator;
        }
        text += file;
    }
    return text;
}

// Walks the stored fields in the order of the file: the globals, then column by column the three
// templates, the three heights and the three colours, then the screen mode, then the keys added
// since. Loading and saving both go through it, so they cannot disagree on a key.
template <typename Config, typename Visitor> void ForEachStoredField(Config& config, Visitor&& visit) {
    visit.Integer("Global.Lines", config.m_lines, kLinesRange);
    visit.Text("Global.Font", config.m_font);
    visit.Integer("Global.SponsorHeight", config.m_sponsorHeight, kSponsorHeightRange);
    visit.Text("Global.SponsorFile", config.m_sponsorFile);
    visit.Integer("Global.BSponsorBottom", config.m_bSponsorBottom);
    for (int column = 0; column < 3; ++column) {
        const auto key = [column](int row, const char* field) {
            // The index follows LinePosition, three rows to a column: column 1, row 2 is 5,
            // BottomCenter.
            return std::string(LinePositionName(static_cast<LinePosition>(3 * column + row))) + field;
        };
        auto& positions = config.m_positions;
        for (int row = 0; row < 3; ++row) {
            visit.Template(key(row, ".Format"), positions[3 * column + row].m_format);
        }
        for (int row = 0; row < 3; ++row) {
            visit.Integer(key(row, ".Height"), positions[3 * column + row].m_height, kTextSizeRange);
        }
        for (int row = 0; row < 3; ++row) {
            visit.Colour(key(row, ".RGB"), positions[3 * column + row].m_rgb);
        }
    }
    visit.Integer("DisplayMode", config.m_displayMode);

    // Holds the values an older file implies for the added keys. They are used instead of the
    // field's current value: a configuration from NewUserDisplayConfig has m_bScaleTextToLine at
    // 1, yet loading an older file without that key must set it to 0.
    static const C2ndMonConfig kBefore;
    visit.AddedInteger("Global.BScaleTextToLine", config.m_bScaleTextToLine, kBefore.m_bScaleTextToLine);
    visit.AddedFiles("Global.SponsorMoreFiles", config.m_sponsorMoreFiles);
    visit.AddedInteger("Global.SponsorSeconds", config.m_sponsorSeconds, kBefore.m_sponsorSeconds,
                       kSponsorSecondsRange);
    visit.AddedInteger("Global.BStaleMark", config.m_bStaleMark, kBefore.m_bStaleMark);
    visit.AddedInteger("Global.StaleMinutes", config.m_staleMinutes, kBefore.m_staleMinutes,
                       kStaleMinutesRange);
    visit.AddedInteger("Global.TextMargin", config.m_textMargin, kBefore.m_textMargin, kTextMarginRange);
    visit.AddedInteger("Global.BSpectatorCode", config.m_bSpectatorCode, kBefore.m_bSpectatorCode);
}

// The names of the stored keys, for telling whether a file holds a configuration at all.
struct KeyNames {
    std::vector<std::string> names;

    // Values and ranges are ignored here. The signatures mirror those of FieldReader and
    // FieldWriter because ForEachStoredField calls all three alike; a new kind of field needs a
    // method in each.
    void Integer(std::string_view key, std::int32_t, std::optional<CIntegerRange> = std::nullopt) {
        names.emplace_back(key);
    }
    void Text(std::string_view key, const std::string&) { names.emplace_back(key); }
    void Template(std::string_view key, const std::string&) { names.emplace_back(key); }
    void Colour(std::string_view key, ColorRef) { names.emplace_back(key); }
    void AddedInteger(std::string_view key, std::int32_t, std::int32_t,
                      std::optional<CIntegerRange> = std::nullopt) {
        names.emplace_back(key);
    }
    void AddedFiles(std::string_view key, const std::vector<std::string>&) { names.emplace_back(key); }
};

// Compares without regard to case. The sizes are checked first because std::equal reads as many
// characters from b as a holds.
bool SameKey(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// One known key is enough; other keys in the section do not count. The names come from the same
// walk as loading and saving, so a key added there is recognised here too.
bool HoldsStoredKey(const C2ndMonConfig& config, const std::vector<std::string>& present) {
    KeyNames stored;
    ForEachStoredField(config, stored);
    return std::any_of(present.begin(), present.end(), [&](const std::string& key) {
        return std::any_of(stored.names.begin(), stored.names.end(),
                           [&](const std::string& name) { return SameKey(key, name); });
    });
}

// Every read falls back on the field's current value.
struct FieldReader {
    // A reference, so the string must outlive the reader. LoadDisplayConfig uses the reader only
    // within its own call.
    const std::string& file;

    void Integer(std::string_view key, std::int32_t& field,
                 std::optional<CIntegerRange> range = std::nullopt) const {
        // The range is applied after the fallback, so a current value outside it is also corrected
        // when the key is absent.
        field = InRange(key, ReadIniInt(kSection, key, field, file), range);
    }
    void Text(std::string_view key, std::string& field) const {
        field = ReadIniString(kSection, key, field, file);
    }
    void Template(std::string_view key, std::string& field) const {
        // The fallback is wrapped as a stored value would be, so both take the same path through
        // UnwrapTemplate and the field's own outer blanks are kept.
        field = UnwrapTemplate(ReadIniString(kSection, key, WrapTemplate(field), file));
    }
    void Colour(std::string_view key, ColorRef& field) const {
        // The current colour serves twice: as text when the key is absent, and as the result when
        // the stored text does not parse.
        field = ParseRgb(ReadIniString(kSection, key, FormatRgb(field), file), field);
    }
    void AddedInteger(std::string_view key, std::int32_t& field, std::int32_t before,
                      std::optional<CIntegerRange> range = std::nullopt) const {
        field = InRange(key, ReadIniInt(kSection, key, before, file), range);
    }
    void AddedFiles(std::string_view key, std::vector<std::string>& field) const {
        // An absent key clears the list, even one filled before loading: an older file means no
        // further pictures.
        field = SplitFileList(ReadIniString(kSection, key, "", file));
    }

    // The nearest value within the range, logged when it is not the stored one.
    std::int32_t InRange(std::string_view key, std::int32_t stored,
                         std::optional<CIntegerRange> range) const {
        // Fields visited without a range, such as the display mode and the on/off values, pass
        // unchanged.
        if (!range || (stored >= range->minimum && stored <= range->maximum)) {
            return stored;
        }
        // With kLinesRange, a stored 0 becomes 1 and 80 becomes 50.
        const std::int32_t used = std::clamp(stored, range->minimum, range->maximum);
        // The key is a view that need not end in a null character, hence the explicit length. An
        // empty file name means the settings file, so its path is logged instead.
        WriteLog(0, "Display configuration: %.*s=%d in %s is outside %d to %d, %d is used",
                 static_cast<int>(key.size()), key.data(), stored,
                 (file.empty() ? GetIniPath() : file).c_str(), range->minimum, range->maximum, used);
        return used;
    }
};

struct FieldWriter {
    CIniBatch& batch;

    void Integer(std::string_view key, std::int32_t field,
                 std::optional<CIntegerRange> = std::nullopt) const {
        batch.WriteInt(kSection, key, field);
    }
    void Text(std::string_view key, const std::string& field) const {
        batch.WriteString(kSection, key, field);
    }
    void Template(std::string_view key, const std::string& field) const {
        batch.WriteString(kSection, key, WrapTemplate(field));
    }
    void Colour(std::string_view key, ColorRef field) const {
        batch.WriteString(kSection, key, FormatRgb(field));
    }
    // Writes the value even when it equals the older default, so that a later load finds the key
    // and no longer depends on that default.
    void AddedInteger(std::string_view key, std::int32_t field, std::int32_t,
                      std::optional<CIntegerRange> = std::nullopt) const {
        batch.WriteInt(kSection, key, field);
    }
    void AddedFiles(std::string_view key, const std::vector<std::string>& field) const {
        batch.WriteString(kSection, key, JoinFileList(field));
    }
};

} // namespace

void C2ndMonConfig::LoadDisplayConfig(const std::string& file) {
    // Without this check, a section holding none of the keys would still reset the added fields to
    // their older values, and a new user's scaled texts would be lost on the first load.
    if (!HoldsStoredKey(*this, ReadIniKeys(kSection, file))) {
        return;
    }
    ForEachStoredField(*this, FieldReader{file});
}

void C2ndMonConfig::SaveDisplayConfig(const std::string& file) const {
    CIniBatch batch;
    // All values are gathered in the batch first; the file is only handed over in the call after
    // the walk.
    ForEachStoredField(*this, FieldWriter{batch});
    WriteIniBatch(batch, file);
}

std::vector<std::string> C2ndMonConfig::SponsorFiles() const {
    std::vector<std::string> files;
    if (!m_sponsorFile.empty()) {
        files.push_back(m_sponsorFile);
    }
    for (const std::string& file : m_sponsorMoreFiles) {
        if (!file.empty()) {
            files.push_back(file);
        }
    }
    return files;
}

C2ndMonConfig NewUserDisplayConfig() {
    C2ndMonConfig config;
    // Set here and not as the member's default, because ForEachStoredField takes that default as
    // the meaning of a file without the key.
    config.m_bScaleTextToLine = 1;
    return config;
}

std::string_view LinePositionName(LinePosition position) {
    // The value is not checked, so it must be one of the nine enumerators.
    return kPositionNames[static_cast<int>(position)];
}

// Listed in the order of LinePosition, so the fourth entry is TopCenter. Leading and trailing
// blanks belong to the texts and survive saving through WrapTemplate.
std::array<CPositionStyle, kLinePositionCount> C2ndMonConfig::DefaultPositions() {
    return {{
        {"         $$LASTNAME $$IFIRSTNAME", 70, MakeRgb(255, 215, 0)},
        {"$$SCLT-GAL", 95, MakeRgb(152, 251, 152)},
        {"                    $$TEAM", 32, MakeRgb(255, 215, 0)},
        {"", 23, MakeRgb(255, 255, 224)},
        {"", 12, MakeRgb(255, 255, 0)},
        {"                                              $$DIST kms", 40, MakeRgb(0, 255, 0)},
        {"$$SCLT-CAT $$CAT $$SEX - $$SCLT-SEX $$SEX ", 25, MakeRgb(255, 255, 255)},
        {"$$NUMBER", 55, MakeRgb(192, 192, 192)},
        {"$$TIME", 40, MakeRgb(255, 215, 0)},
    }};
}

// Blanks may stand before a number but not before a comma: "255, 215,0" parses, "255 ,215,0" gives
// the fallback. "300,-1,0" gives 44, 255, 0.
ColorRef ParseRgb(std::string_view text, ColorRef fallback) {
    int channels[3] = {};
    size_t pos = 0;
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            if (pos >= text.size() || text[pos] != ',') {
                return fallback;
            }
            ++pos;
        }
        const std::optional<int> channel = ReadLowByteOfInteger(text, pos);
        if (!channel) {
            return fallback;
        }
        channels[i] = *channel;
    }
    return MakeRgb(channels[0], channels[1], channels[2]);
}

std::string FormatRgb(ColorRef colour) {
    // With channels of 0 to 255 the longest text is "255,255,255", 11 characters and the
    // terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%d,%d,%d", RedOf(colour), GreenOf(colour), BlueOf(colour));
    return text;
}

// An empty template becomes two marks, which UnwrapTemplate reads back as empty.
std::string WrapTemplate(std::string_view format) {
    std::string marked;
    marked.reserve(format.size() + 2);
    marked += kTemplateMark;
    marked += format;
    marked += kTemplateMark;
    return marked;
}

std::string UnwrapTemplate(std::string_view text) {
    const size_t first = text.find_first_not_of(kTemplateMark);
    // Covers both an empty text and one made of marks alone; substr would throw on the npos
    // position.
    if (first == std::string_view::npos) {
        return {};
    }
    const size_t last = text.find_last_not_of(kTemplateMark);
    return std::string(text.substr(first, last - first + 1));
}
