// One QApplication for the whole test process: creating and destroying it per test crashes Qt.
#include <gtest/gtest.h>

#include <QApplication>

#include "ui/UserPrompts.h"

// A test program of its own may start on another screen layout.
#ifndef BREVANE_TEST_PLATFORM
#define BREVANE_TEST_PLATFORM "offscreen"
#endif

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", BREVANE_TEST_PLATFORM);
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName("Brevane");
    UserPrompts::EnableTestMode();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
