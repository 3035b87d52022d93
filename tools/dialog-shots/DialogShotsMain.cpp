// brevane-dialog-shots: saves the connection, presentation filters and display settings dialogs
// as PNG files, in English and in French, offscreen:
//   brevane-dialog-shots OUT_DIR   ->  OUT_DIR/connection-en.png, filters-fr.png, settings-en.png ...
// The manual shows them (docs/manual/screens).

#include <cstdio>

#include <QApplication>
#include <QDir>
#include <QWidget>

#include "base/Language.h"
#include "config/DisplayConfig.h"
#include "intake/DetectionFilters.h"
#include "results/InfoModes.h"
#include "ui/Dlg2ndMonConfig.h"
#include "ui/DlgDisplayFilter.h"
#include "ui/DlgSockInterface.h"

namespace {

// Fills three dialogs with sample values and saves a picture of each, once per language. SaveAll
// builds them anew on each call, after main has set the language. Save shows a dialog and lets
// pending events run before grabbing it, so that it is laid out by then.
bool Save(QWidget& dialog, const QString& path) {
    dialog.show();
    QApplication::processEvents();
    const bool saved = dialog.grab().save(path);
    dialog.hide();
    if (!saved) {
        std::fprintf(stderr, "brevane-dialog-shots: cannot write %s\n", qPrintable(path));
    }
    return saved;
}

bool SaveAll(const QString& folder, const QString& suffix) {
    CDlgSockInterface connection;
    connection.SetValues("timing-pc", 7931, 10);

    CDetectionFilters filter;
    // The string is split after \xA4 because a hex escape takes in all hex digits that follow, and
    // the 1 would become part of it.
    filter.FromString("20,21\xA4"
                      "1,2,5-7");
    CDlgDisplayFilter filters(filter);

    CDlg2ndMonConfig settings{NewUserDisplayConfig()};
    settings.SelectInformationChoice(INFO_RESULTS);

    return Save(connection, folder + "/connection-" + suffix + ".png") &&
           Save(filters, folder + "/filters-" + suffix + ".png") &&
           Save(settings, folder + "/settings-" + suffix + ".png");
}

} // namespace

int main(int argc, char** argv) {
    // Has to happen before QApplication is constructed, which picks the platform; a value already
    // set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName("Brevane");
    if (argc != 2 || !QDir(argv[1]).exists()) {
        std::fprintf(stderr, "usage: brevane-dialog-shots OUT_DIR (an existing folder)\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    SetLanguage(Language::English);
    const bool english = SaveAll(folder, "en");
    SetLanguage(Language::French);
    // The French pictures are attempted even if an English one failed.
    const bool french = SaveAll(folder, "fr");
    return english && french ? 0 : 1;
}
