// The font faces offered for the display: the installed families and the common names.
#include "ui/FontList.h"

#include <algorithm>

#include <QFontDatabase>

#include "ui/QtFontCatalogue.h"

namespace {

// Starts from the installed families, adds the common names that are missing but that the
// catalogue reports as available, and returns them all in one sorted list.
constexpr const char* kCommonFaces[] = {
    "Arial",     "Arial Narrow", "Arial Black",   "Courier New", "Times New Roman",
    "Helvetica", "Verdana",      "Tahoma",        "Georgia",     "Trebuchet MS",
    "Calibri",   "Cambria",      "Comic Sans MS", "Impact",      "Segoe UI",
};

} // namespace

QStringList FontListFaces() {
    QStringList faces = QFontDatabase::families();
    const CQtFontCatalogue catalogue;
    for (const char* face : kCommonFaces) {
        // The comparison ignores case, so an installed "arial" keeps "Arial" from being listed as
        // well.
        if (!faces.contains(QString::fromLatin1(face), Qt::CaseInsensitive) &&
            catalogue.IsFaceAvailable(face)) {
            faces.append(QString::fromLatin1(face));
        }
    }
    faces.removeDuplicates();
    // Ignoring case keeps lower-case family names among the others instead of after "Z".
    std::sort(faces.begin(), faces.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return faces;
}
