// The names that let widgets be found by their control id.
#include "ui/ControlNames.h"

QString ControlName(const char* kind, int id) {
    return QString::fromLatin1(kind) + QString::number(id);
}
