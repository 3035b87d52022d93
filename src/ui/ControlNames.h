#pragma once

#include <QString>

// Widgets are found by their control id: "edit1047", "button1", "combo1003".
QString ControlName(const char* kind, int id);
