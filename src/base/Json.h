#pragma once

#include <string>
#include <string_view>

// Appends the text as a JSON string, quotes included: the quote, the backslash and the control
// characters below 0x20 are escaped, every other byte is copied. UTF-8 text gives valid JSON; so
// does Windows-1252 text that is converted to UTF-8 afterwards, since only ASCII bytes change.
void AppendJsonString(std::string& out, std::string_view text);
