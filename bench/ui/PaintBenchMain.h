#pragma once

#include <benchmark/benchmark.h>

#include <QGuiApplication>

// Runs the benchmarks of a program that paints without a window: offscreen unless told otherwise.
inline int RunPaintBenchmarks(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
