// The question "is Alt held with the pointer over the window?" as the window asks the window
// system: two synchronous round trips (the keyboard modifiers, the pointer position). It was asked
// for every received line; it is now asked once per batch. Meaningful on X11:
//   xvfb-run -a AltQueryBench
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QWidget>

namespace {

void BM_AltHeldOverWindow(benchmark::State& state) {
    QWidget window;
    window.resize(640, 480);
    window.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        const bool held = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier) &&
                          window.rect().contains(window.mapFromGlobal(QCursor::pos()));
        benchmark::DoNotOptimize(held);
    }
}
BENCHMARK(BM_AltHeldOverWindow)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
