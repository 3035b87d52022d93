#pragma once

#include <string_view>

// The program-wide language. The build picks the start value (French unless built with
// BREVANE_ENGLISH); tests switch it at run time to check both variants.
enum class Language {
    French,
    English,
};

Language CurrentLanguage();
void SetLanguage(Language language);
bool IsFrench();

// A user text written once in both languages. Core texts are Windows-1252 bytes.
struct TextPair {
    std::string_view french;
    std::string_view english;
};

// The current language's variant.
std::string_view Tr(const TextPair& text);
