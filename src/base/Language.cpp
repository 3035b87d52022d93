// The program-wide language, French or English, and the user's choice of it.
#include "base/Language.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>

namespace {

#ifdef BREVANE_DEFAULT_ENGLISH
// Keeps one language value for the whole process: it starts as the build's constant, SetLanguage
// replaces it, and Tr looks it up on each call, so a switch shows from the next text on.
// ChooseLanguage only works out a language from a choice and a locale name; it stores nothing, so
// its result takes effect once passed to SetLanguage. One table of names serves both the reading
// and the writing of a choice.
constexpr Language kBuildLanguage = Language::English;
#else
constexpr Language kBuildLanguage = Language::French;
#endif

std::atomic<Language> g_language{kBuildLanguage};

struct ChoiceName {
    LanguageChoice choice;
    std::string_view text;
};

constexpr std::array kChoiceNames{
    ChoiceName{LanguageChoice::Auto, "auto"},
    ChoiceName{LanguageChoice::French, "fr"},
    ChoiceName{LanguageChoice::English, "en"},
};

bool SameLetters(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// The language part of a locale name: what comes before "_", ".", "@" or "-" ("fr" of
// "fr_CA.UTF-8" on Linux and of "fr-CA" on Windows).
std::string_view LanguagePart(std::string_view locale) {
    return locale.substr(0, locale.find_first_of("_.@-"));
}

bool NamesNoLocale(std::string_view locale) {
    const std::string_view language = LanguagePart(locale);
    // "C.UTF-8" is cut to "C" before this test, and ".UTF-8" to nothing, so both count as no
    // locale. The comparison is exact: "c" would pass as a language.
    return language.empty() || language == "C" || language == "POSIX";
}

} // namespace

Language CurrentLanguage() {
    return g_language.load(std::memory_order_relaxed);
}

void SetLanguage(Language language) {
    // Relaxed order is enough for the value alone; it does not make other data written before the
    // switch visible to a reader.
    g_language.store(language, std::memory_order_relaxed);
}

bool IsFrench() {
    return CurrentLanguage() == Language::French;
}

Language BuildLanguage() {
    return kBuildLanguage;
}

std::optional<LanguageChoice> ParseLanguageChoice(std::string_view text) {
    for (const ChoiceName& name : kChoiceNames) {
        if (SameLetters(text, name.text)) {
            return name.choice;
        }
    }
    return std::nullopt;
}

std::string_view LanguageChoiceText(LanguageChoice choice) {
    for (const ChoiceName& name : kChoiceNames) {
        if (name.choice == choice) {
            return name.text;
        }
    }
    return "auto";
}

Language ChooseLanguage(LanguageChoice choice, std::string_view messagesLocale) {
    switch (choice) {
    case LanguageChoice::French:
        return Language::French;
    case LanguageChoice::English:
        return Language::English;
    case LanguageChoice::Auto:
        break;
    }
    if (NamesNoLocale(messagesLocale)) {
        return kBuildLanguage;
    }
    // The whole language part must match: "FR-ca" gives French, while "fra" gives English.
    return SameLetters(LanguagePart(messagesLocale), "fr") ? Language::French : Language::English;
}

std::string_view Tr(const TextPair& text) {
    return IsFrench() ? text.french : text.english;
}
