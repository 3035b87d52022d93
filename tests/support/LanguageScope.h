#pragma once

#include "base/Language.h"

// Switches the program language for one test and restores it afterwards.
class LanguageScope {
public:
    explicit LanguageScope(Language language) : m_previous(CurrentLanguage()) { SetLanguage(language); }
    ~LanguageScope() { SetLanguage(m_previous); }
    LanguageScope(const LanguageScope&) = delete;
    LanguageScope& operator=(const LanguageScope&) = delete;

private:
    Language m_previous;
};
