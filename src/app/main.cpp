// The program's entry point: starts the application, with the demo race when asked by --demo.
#include <QApplication>

#include "platform/DescriptorLimit.h"
#include "ui/PavixApp.h"

int main(int argc, char** argv) {
    // Before anything opens a file or a socket.
    RaiseDescriptorLimit();
    QApplication application(argc, argv);
    StartOptions options;
    options.demo = QApplication::arguments().contains(QStringLiteral("--demo"));
    CPavixApp pavix(options);
    if (!pavix.InitInstance()) {
        return 0;
    }
    return QApplication::exec();
}
