#pragma once

#include <string>

#include "ChildProcess.h"

// What Debian's zbarimg reads from the QR codes of a picture file, one line each, without the
// last line end; empty when it finds none.
inline std::string DecodeQrCodes(const std::string& pictureFile) {
    std::string text = CommandOutput("zbarimg --raw -q '" + pictureFile + "' 2>/dev/null");
    if (!text.empty() && text.back() == '\n') {
        text.pop_back();
    }
    return text;
}
