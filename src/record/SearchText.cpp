// Names folded for searching: lower case, without accents, ligatures spelled out.
#include "record/SearchText.h"

#include <array>

namespace {

// The folding of each byte from 0x80: a replacement of one or two letters, or none.
struct Fold {
    unsigned char from;
    const char* to;
};

// Capitals and small letters both need an entry, since FoldForSearch lowers only A to Z itself.
// Bytes not listed, such as 0xD7 and 0xF7, pass through unchanged.
constexpr Fold kFolds[] = {
    {0x8A, "s"}, {0x8C, "oe"}, {0x8E, "z"},  {0x9A, "s"}, {0x9C, "oe"}, {0x9E, "z"}, {0x9F, "y"},
    {0xC0, "a"}, {0xC1, "a"},  {0xC2, "a"},  {0xC3, "a"}, {0xC4, "a"},  {0xC5, "a"}, {0xC6, "ae"},
    {0xC7, "c"}, {0xC8, "e"},  {0xC9, "e"},  {0xCA, "e"}, {0xCB, "e"},  {0xCC, "i"}, {0xCD, "i"},
    {0xCE, "i"}, {0xCF, "i"},  {0xD0, "d"},  {0xD1, "n"}, {0xD2, "o"},  {0xD3, "o"}, {0xD4, "o"},
    {0xD5, "o"}, {0xD6, "o"},  {0xD8, "o"},  {0xD9, "u"}, {0xDA, "u"},  {0xDB, "u"}, {0xDC, "u"},
    {0xDD, "y"}, {0xDE, "th"}, {0xDF, "ss"}, {0xE0, "a"}, {0xE1, "a"},  {0xE2, "a"}, {0xE3, "a"},
    {0xE4, "a"}, {0xE5, "a"},  {0xE6, "ae"}, {0xE7, "c"}, {0xE8, "e"},  {0xE9, "e"}, {0xEA, "e"},
    {0xEB, "e"}, {0xEC, "i"},  {0xED, "i"},  {0xEE, "i"}, {0xEF, "i"},  {0xF0, "d"}, {0xF1, "n"},
    {0xF2, "o"}, {0xF3, "o"},  {0xF4, "o"},  {0xF5, "o"}, {0xF6, "o"},  {0xF8, "o"}, {0xF9, "u"},
    {0xFA, "u"}, {0xFB, "u"},  {0xFC, "u"},  {0xFD, "y"}, {0xFE, "th"}, {0xFF, "y"},
};

// Slots without a fold stay null, which FoldForSearch tests before appending. An entry below 0x80
// would index outside the table, which stops the build because this is evaluated at compile time.
constexpr std::array<const char*, 128> MakeHighTable() {
    std::array<const char*, 128> table{};
    for (const Fold& fold : kFolds) {
        // 0xC9 goes to slot 0x49, that is 73, and holds "e".
        table[fold.from - 0x80] = fold.to;
    }
    return table;
}

constexpr std::array<const char*, 128> kHighFolds = MakeHighTable();

} // namespace

std::string FoldForSearch(std::string_view cp1252) {
    std::string folded;
    // A first estimate only: a ligature adds a letter, so the result can outgrow it.
    folded.reserve(cp1252.size());
    for (const char c : cp1252) {
        // Where char is signed, 0xE9 reads as -23 and would miss the test against 0x80 without
        // this cast.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 'A' && byte <= 'Z') {
            folded += static_cast<char>(byte - 'A' + 'a');
        } else if (byte >= 0x80 && kHighFolds[byte - 0x80] != nullptr) {
            folded += kHighFolds[byte - 0x80];
        } else {
            folded += c;
        }
    }
    return folded;
}
