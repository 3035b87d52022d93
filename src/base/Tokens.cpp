// Cutting text into tokens at separator characters, as copies or as views.
#include "base/Tokens.h"

void SplitTokenViews(std::string_view text, std::string_view separators,
                     std::vector<std::string_view>& tokens) {
    tokens.clear();
    // One separator (the usual case, as in result payloads) is found with a plain byte search.
    const auto next = [&](size_t from) {
        return separators.size() == 1 ? text.find(separators[0], from) : text.find_first_of(separators, from);
    };
    size_t start = 0;
    for (size_t i = next(0); i != std::string_view::npos; i = next(start)) {
        tokens.push_back(text.substr(start, i - start));
        start = i + 1;
    }
    // After "a," start equals the size, so nothing follows "a"; empty text adds no token.
    if (start < text.size()) {
        tokens.push_back(text.substr(start));
    }
}

std::vector<std::string> SplitTokens(std::string_view text, std::string_view separators) {
    std::vector<std::string_view> views;
    SplitTokenViews(text, separators, views);
    return {views.begin(), views.end()};
}

std::string_view Trim(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r\n\v\f";
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    // Cannot fail, since a non-blank was found above.
    const size_t last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}
