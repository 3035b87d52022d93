#include "base/Language.h"

#include <atomic>

namespace {

#ifdef BREVANE_DEFAULT_ENGLISH
constexpr Language kBuildLanguage = Language::English;
#else
constexpr Language kBuildLanguage = Language::French;
#endif

std::atomic<Language> g_language{kBuildLanguage};

} // namespace

Language CurrentLanguage() {
    return g_language.load(std::memory_order_relaxed);
}

void SetLanguage(Language language) {
    g_language.store(language, std::memory_order_relaxed);
}

bool IsFrench() {
    return CurrentLanguage() == Language::French;
}

std::string_view Tr(const TextPair& text) {
    return IsFrench() ? text.french : text.english;
}
