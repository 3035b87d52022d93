#pragma once

#include <string>
#include <string_view>

// The core holds text as Windows-1252 bytes, as the timing software and the files send it.
// These convert at the boundaries (Qt, file names). The five bytes Windows-1252 leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls of the same value so that
// every byte survives a round trip.
std::string Cp1252ToUtf8(std::string_view bytes);
// The same, appended to `out`.
void AppendCp1252AsUtf8(std::string& out, std::string_view bytes);

// Characters without a Windows-1252 byte, and malformed UTF-8 sequences, become '?'.
std::string Utf8ToCp1252(std::string_view utf8);
