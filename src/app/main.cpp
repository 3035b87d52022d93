// The program's entry point: starts the application, with the demo race when asked by --demo.
#include <QApplication>

#include "ui/PavixApp.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    StartOptions options;
    options.demo = QApplication::arguments().contains(QStringLiteral("--demo"));
    CPavixApp pavix(options);
    if (!pavix.InitInstance()) {
        return 0;
    }
    return QApplication::exec();
}
