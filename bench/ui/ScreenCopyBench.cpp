// What it costs to put a window's pixels on the screen, without drawing them: the copy of a whole
// frame from the window's backing store to the X server, and the contents of the window moved by
// one row on the server. Meant for a real X server (QT_QPA_PLATFORM=xcb under Xvfb); offscreen
// it measures the backing store alone.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>
#include <QWindow>

namespace {

// A window whose paints draw nothing: what is left of a repaint is the copy to the screen.
class CEmptyWindow : public QWidget {
public:
    CEmptyWindow() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override {}
};

void ShowExposed(QWidget& window, int width, int height) {
    window.resize(width, height);
    window.show();
    while (!window.windowHandle()->isExposed()) {
        QCoreApplication::processEvents();
    }
    window.repaint();
}

// Each repaint waits, before it draws, until the server has read the previous frame from the
// shared memory: consecutive repaints take as long as the copies do.
void WholeFrame(benchmark::State& state, int width, int height) {
    CEmptyWindow window;
    ShowExposed(window, width, height);
    for (auto _ : state) {
        window.repaint();
    }
}

// The window's contents moved up by a row of a 20-line list, and the row left free repainted.
void ScrollByOneRow(benchmark::State& state, int width, int height) {
    CEmptyWindow window;
    ShowExposed(window, width, height);
    const int row = height / 20;
    for (auto _ : state) {
        window.scroll(0, -row, window.rect());
        window.repaint(0, height - row, width, row);
    }
}

} // namespace

BENCHMARK_CAPTURE(WholeFrame, 1920x1080, 1920, 1080)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WholeFrame, 3840x2160, 3840, 2160)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ScrollByOneRow, 1920x1080, 1920, 1080)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ScrollByOneRow, 3840x2160, 3840, 2160)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
