// Qt's own texts in the program's language, from the translations the system keeps.
#include "ui/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "base/Language.h"

namespace {

QTranslator& QtBaseTranslator() {
    static QTranslator translator;
    return translator;
}

} // namespace

void LoadQtTranslations() {
    QTranslator& translator = QtBaseTranslator();
    // The same object is loaded again below, so it is taken out first; for English this removal is
    // all.
    QCoreApplication::removeTranslator(&translator);
    if (!IsFrench()) {
        return;
    }
    // Without the translation installed, Qt's texts stay English.
    if (translator.load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(&translator);
    }
}
