#pragma once

#include <concepts>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Characters kept of each text field; longer text is cut.
inline constexpr size_t kShortFieldWidth = 19;   // version, sex, short category, detector
inline constexpr size_t kLongCategoryWidth = 49; // long category
inline constexpr size_t kTextFieldWidth = 255;   // names, nation, race, team, times, organisation

// "RES:1 " and "POD:<position> " take six characters; the payload follows.
inline constexpr size_t kPayloadOffset = 6;
// Payload fields up to and including status; fewer cannot be decoded.
inline constexpr size_t kRequiredPayloadFields = 19;

// The fixed fields of a result line. Texts are views into the line, already cut to their width;
// fields a line kind lacks stay empty (0 for numbers).
struct ResultFields {
    std::string_view version;
    int pass = 0;
    double distance = 0.0;
    std::string_view nation;
    std::string_view race;
    int rankOverall = 0;
    int rankCategory = 0;
    int rankSex = 0;
    int bib = 0;
    std::string_view lastName;
    std::string_view firstName;
    std::string_view sex;
    std::string_view categoryShort;
    std::string_view categoryLong;
    std::string_view team;
    std::string_view time;
    std::string_view detector;
    int status = 0;
    std::string_view timeToFirst;
    std::string_view timeToPrevious;
};

// Reads a detection line with the "kq04", "kq05" and "kq06" layouts in turn; true when one of
// them matches the whole line and its version tag. Each field must be well formed: numbers
// alone in their field (the last one may be followed by anything), texts at least one character.
bool ReadDetectionLine(std::string_view line, ResultFields& fields);
// Refused for a temporary string: the fields would point into text gone when the call returns.
template <class Text>
requires std::same_as<Text, std::string>
bool ReadDetectionLine(Text&& line, ResultFields& fields) = delete;

// Splits a "RES:1"/"POD:" payload at backslashes: empty inner fields count, a final empty
// field after a trailing backslash is dropped. tokens is refilled, its capacity kept.
void SplitPayload(std::string_view payload, std::vector<std::string_view>& tokens);
// Refused for a temporary string: the tokens would point into text gone when the call returns.
template <class Text>
requires std::same_as<Text, std::string>
void SplitPayload(Text&& payload, std::vector<std::string_view>& tokens) = delete;

// Reads payload positions 1 to 21 (the two unused fields, the fixed fields, then the optional
// time gaps). Numbers not starting with a number read as 0, empty texts are allowed. False when
// fewer than kRequiredPayloadFields fields are present.
bool ReadPayloadFields(const std::vector<std::string_view>& tokens, ResultFields& fields);
