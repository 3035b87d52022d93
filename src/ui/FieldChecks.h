#pragma once

#include <optional>

#include "config/IntegerField.h"

class QLineEdit;

// Reads a whole-number field. A refused text shows its message (exclamation icon) and puts the
// focus back into the field with its text selected.
std::optional<int> TakeIntegerField(QLineEdit* field, std::optional<CIntegerRange> range = std::nullopt);
