#pragma once

#include <optional>
#include <string>
#include <string_view>

// Appends the text as a JSON string, quotes included: the quote, the backslash and the control
// characters below 0x20 are escaped, every other byte is copied. UTF-8 text gives valid JSON; so
// does Windows-1252 text that is converted to UTF-8 afterwards, since only ASCII bytes change.
void AppendJsonString(std::string& out, std::string_view text);

// The same for Windows-1252 text, converted to UTF-8 on the way.
void AppendCp1252JsonString(std::string& out, std::string_view cp1252);

// {"error":"<error>"}, with the version of the document's format first when it has one:
// {"version":1,"error":"<error>"}. The error is in UTF-8.
std::string ErrorDocument(std::string_view error, std::optional<int> version = std::nullopt);
