#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include <QApplication>

#include "config/FileLocations.h"
#include "config/IniStore.h"
#include "support/TempFolder.h"
#include "ui/UserPrompts.h"

// Runs the benchmarks of a program that opens the display window: offscreen unless told otherwise,
// prompts answered without blocking, and settings written into a folder of its own, because the
// window saves every configuration it is given and must keep away from the user's.
inline int RunWindowBenchmarks(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    UserPrompts::EnableTestMode();
    const TempFolder folder;
    SetDataFolderOverride(folder.Path());
    SetIniPath(folder.File("Brevane.ini"));

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
