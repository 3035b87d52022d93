/*
 * Replaces an unavailable face; an empty one skips the catalogue.
 */
#include "display/FontFace.h"

std::string ValidateFontFace(const std::string& face, const IFontCatalogue& fonts) {
    if (face.empty() || fonts.IsFaceAvailable(face)) {
        return face;
    }
    return "Arial";
}
