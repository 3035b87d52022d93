#pragma once

#include <optional>
#include <string_view>

// The program-wide language. The build picks the start value (French unless built with
// BREVANE_ENGLISH); start-up then applies the user's choice, and tests switch it at run time to
// check both variants.
enum class Language {
    French,
    English,
};

Language CurrentLanguage();
void SetLanguage(Language language);
bool IsFrench();
// The language the program was built with.
Language BuildLanguage();

// What the user asks for in the settings: the locale's language, or one of the two.
enum class LanguageChoice {
    Auto,
    French,
    English,
};

// "auto", "fr" or "en", in any letter case; nothing for any other text.
std::optional<LanguageChoice> ParseLanguageChoice(std::string_view text);
std::string_view LanguageChoiceText(LanguageChoice choice);

// The language a choice gives under a messages locale name such as "fr_FR.UTF-8". Auto takes
// French for a French locale and English for any other; without a locale (empty, "C", "POSIX" or
// "C.<codeset>") the build's language stays.
Language ChooseLanguage(LanguageChoice choice, std::string_view messagesLocale);

// A user text written once in both languages. Core texts are Windows-1252 bytes.
struct TextPair {
    std::string_view french;
    std::string_view english;
};

// The current language's variant.
std::string_view Tr(const TextPair& text);
