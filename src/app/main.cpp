#include "ui/PavixApp.h"
#include "ui/TextRendering.h"

#include <QApplication>

int main(int argc, char** argv) {
    PrepareLargeTextRendering();
    QApplication application(argc, argv);
    StartOptions options;
    options.demo = QApplication::arguments().contains(QStringLiteral("--demo"));
    CPavixApp pavix(options);
    if (!pavix.InitInstance()) {
        return 0;
    }
    return QApplication::exec();
}
