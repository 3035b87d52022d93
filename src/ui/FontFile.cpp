// The file of an installed font face on Linux, as fontconfig names it.
#include "ui/FontFile.h"

#include <fontconfig/fontconfig.h>

namespace {

// A font file may carry several family names.
bool HasFamily(FcPattern* font, const QString& family) {
    FcChar8* name = nullptr;
    for (int index = 0; FcPatternGetString(font, FC_FAMILY, index, &name) == FcResultMatch; ++index) {
        if (family.compare(QString::fromUtf8(reinterpret_cast<const char*>(name)), Qt::CaseInsensitive) ==
            0) {
            return true;
        }
    }
    return false;
}

} // namespace

CFontFile FindFontFile(const QString& family, int weight) {
    FcPattern* pattern = FcPatternCreate();
    const QByteArray name = family.toUtf8();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    CFontFile file;
    if (!match) {
        return file;
    }
    FcChar8* path = nullptr;
    FcBool embolden = FcFalse;
    // Another family is the configuration's last resort, not the face Qt drew with.
    if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && HasFamily(match, family)) {
        file.path = reinterpret_cast<const char*>(path);
        // Set by the configuration's synthetic-bold rule, which Qt follows as well.
        file.embolden = FcPatternGetBool(match, FC_EMBOLDEN, 0, &embolden) == FcResultMatch && embolden;
    }
    FcPatternDestroy(match);
    return file;
}
