#pragma once

#include <string>

#include "intake/WindowMessages.h"

// One line as the connection thread read it, without its line end, and how it is to be taken:
// WM_RESULT_LINE or WM_INFO_LINE.
struct ReceivedLine {
    WindowMessage message = WM_RESULT_LINE;
    std::string text;
};
