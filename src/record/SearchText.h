#pragma once

#include <string>
#include <string_view>

// A name as the record searches it: Windows-1252 letters in lower case and without their accents
// ("\xC9lodie M\xFCller" reads as "elodie muller"; the ligatures and the sharp s become two
// letters). Every other byte stays as it is. What a spectator types is folded the same way.
std::string FoldForSearch(std::string_view cp1252);
