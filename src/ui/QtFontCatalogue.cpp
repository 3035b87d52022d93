// The installed fonts as Qt and the system's font configuration see them.
#include "ui/QtFontCatalogue.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QString>
#include <QStringList>

#include "ui/QtConversions.h"

namespace {

QString ResolvedFamily(const QString& face) {
    return QFontInfo(QFont(face)).family();
}

} // namespace

// A face counts when it is installed under that name, or when the font configuration maps it to
// a family of its own choosing (its metric-compatible stand-in) rather than to the fallback any
// unknown name gets.
bool CQtFontCatalogue::IsFaceAvailable(std::string_view face) const {
    const QString name = UiText(face);
    if (QFontDatabase::families().contains(name, Qt::CaseInsensitive)) {
        return true;
    }
    const QString resolved = ResolvedFamily(name);
    return resolved.compare(name, Qt::CaseInsensitive) != 0 &&
           resolved != ResolvedFamily(QStringLiteral("Brevane No Such Face"));
}
