// The face the display uses for a configured one: itself when the system has it, else Arial.
#include "display/FontFace.h"

std::string ValidateFontFace(const std::string& face, const IFontCatalogue& fonts) {
    if (face.empty() || fonts.IsFaceAvailable(face)) {
        return face;
    }
    return "Arial";
}
