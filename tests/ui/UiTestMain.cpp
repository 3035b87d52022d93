// One QApplication for the whole test process: creating and destroying it per test crashes Qt.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QFontDatabase>

#include "ui/UserPrompts.h"

// A test program of its own may start on another screen layout.
#ifndef BREVANE_TEST_PLATFORM
#define BREVANE_TEST_PLATFORM "offscreen"
#endif

// Under wine, Qt's offscreen platform has none of Windows' own faces, only the folder of Debian's
// fonts scripts/windows.sh gives it: their metric twins stand in, as fontconfig makes them on Linux.
void StandInForWindowsFaces() {
#ifdef _WIN32
    const char* const twins[][2] = {{"Arial", "Liberation Sans"},
                                    {"Arial Narrow", "Liberation Sans Narrow"},
                                    {"Times New Roman", "Liberation Serif"},
                                    {"Courier New", "Liberation Mono"},
                                    {"Verdana", "DejaVu Sans"}};
    for (const auto& [face, twin] : twins) {
        if (!QFontDatabase::hasFamily(QString::fromLatin1(face))) {
            QFont::insertSubstitution(QString::fromLatin1(face), QString::fromLatin1(twin));
        }
    }
#endif
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", BREVANE_TEST_PLATFORM);
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName("Brevane");
    StandInForWindowsFaces();
    UserPrompts::EnableTestMode();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
