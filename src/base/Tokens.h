#pragma once

#include <concepts>
#include <string>
#include <string_view>
#include <vector>

// Cuts text at any of the separator characters. Every separator ends a token, so empty inner
// tokens count; the text after the last separator forms a token only when it is not empty.
// 'a,,b' -> {"a", "", "b"}; ',a' -> {"", "a"}; 'a,' -> {"a"}; '' -> {}.
std::vector<std::string> SplitTokens(std::string_view text, std::string_view separators);

// The same cut without copies: tokens is cleared (its capacity kept) and filled with views into text.
void SplitTokenViews(std::string_view text, std::string_view separators,
                     std::vector<std::string_view>& tokens);
// Refused for a temporary string: the views would point into text gone when the call returns.
template <class Text>
requires std::same_as<Text, std::string>
void SplitTokenViews(Text&& text, std::string_view separators,
                     std::vector<std::string_view>& tokens) = delete;

// Drops leading and trailing white space (space, tab, CR, LF, VT, FF).
std::string_view Trim(std::string_view text);
