#pragma once

#include <string>

// Windows speaks UTF-16 through its wide calls; the program's paths and texts for the system are
// UTF-8 with "/" between folders. They are converted here, once, at the seam, and only wide (W)
// calls are made: a folder name outside the ANSI code page still works.

std::wstring Utf16(const std::string& utf8);
std::string Utf8(const std::wstring& utf16);

// A path for a wide call: UTF-16 with "\" between folders.
std::wstring WidePath(const std::string& path);
// A path from the system in the program's form: UTF-8 with "/" between folders.
std::string ProgramPath(const std::wstring& widePath);
