// The file of an installed font face on Windows, from the registry's list of fonts.
#include "ui/FontFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>

namespace {

// Windows lists its fonts as "Arial Bold (TrueType)" = "arialbd.ttf": a file name in the fonts
// folder, or a full path for fonts a user installed for himself alone.
constexpr const char* kFontLists[] = {
    "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts",
    "HKEY_CURRENT_USER\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts",
};

// The face's name without the file type: "Arial Bold" of "Arial Bold (TrueType)".
QString FaceName(const QString& entry) {
    static const QRegularExpression kind(QStringLiteral("\\s*\\([^)]*\\)$"));
    return QString(entry).remove(kind).trimmed();
}

// A font file of the list, when the listed face is the one asked for.
QString ListedFile(const QString& wanted) {
    const QString fonts = QStandardPaths::writableLocation(QStandardPaths::FontsLocation);
    for (const char* list : kFontLists) {
        QSettings registry(QString::fromLatin1(list), QSettings::NativeFormat);
        for (const QString& entry : registry.childKeys()) {
            // A file may hold several faces: "Cambria & Cambria Math (TrueType)".
            for (const QString& face : FaceName(entry).split(QStringLiteral(" & "))) {
                if (face.compare(wanted, Qt::CaseInsensitive) != 0) {
                    continue;
                }
                const QString file = registry.value(entry).toString();
                const QString path = QFileInfo(file).isAbsolute() ? file : QDir(fonts).filePath(file);
                if (QFileInfo::exists(path)) {
                    return QDir::fromNativeSeparators(path);
                }
            }
        }
    }
    return {};
}

} // namespace

CFontFile FindFontFile(const QString& family, int weight) {
    const bool bold = weight >= 600;
    if (bold) {
        const QString boldFile = ListedFile(family + QStringLiteral(" Bold"));
        if (!boldFile.isEmpty()) {
            return {boldFile.toStdString(), false};
        }
    }
    QString regular = ListedFile(family);
    if (regular.isEmpty()) {
        regular = ListedFile(family + QStringLiteral(" Regular"));
    }
    // Without a bold face Windows draws the regular one emboldened, and so do the pages.
    return regular.isEmpty() ? CFontFile{} : CFontFile{regular.toStdString(), bold};
}
