#pragma once

#include <string>

#include <QString>

// The file of the installed face of that family, weight (400, 700) and upright style, and whether
// the system makes the weight by emboldening a lighter face. Empty when it offers no file of that
// family. Fontconfig answers on Linux (FontFile.cpp), the registry's font list on Windows
// (FontFileWindows.cpp).
struct CFontFile {
    std::string path;
    bool embolden = false;
};
CFontFile FindFontFile(const QString& family, int weight);
