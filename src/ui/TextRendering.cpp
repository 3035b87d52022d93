#include "ui/TextRendering.h"

#include <QByteArray>
#include <QtGlobal>

namespace {

// A 250-point text at 288 dots per inch.
constexpr const char* kMaxCachedGlyphPixels = "1024";

} // namespace

void PrepareLargeTextRendering() {
    if (qEnvironmentVariableIsEmpty("QT_MAX_CACHED_GLYPH_SIZE")) {
        qputenv("QT_MAX_CACHED_GLYPH_SIZE", QByteArray(kMaxCachedGlyphPixels));
    }
}
