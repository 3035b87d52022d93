#pragma once

#include <QStringList>

// The font faces offered for the display, sorted: every installed family, and the common face
// names the font system stands a metric-compatible family in for ("Arial", "Arial Narrow"...),
// since stored configurations name those.
QStringList FontListFaces();
