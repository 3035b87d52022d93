// One keystroke in the display settings' Text field until the display window holds the new
// configuration, has saved its 33 keys and has painted it: the chain every keystroke runs.
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWindow>

#include "WindowBenchMain.h"
#include "support/StateParts.h"
#include "ui/Dlg2ndMon.h"
#include "ui/Dlg2ndMonConfig.h"
#include "ui/QtConversions.h"

namespace {

void Type(QWidget* field, Qt::Key key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(field, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(field, &release);
}

// A 1080p display of `lines` lines filled from the sample results, and its dialog.
void KeystrokeToPaintedDisplay(benchmark::State& state, int lines) {
    StateParts parts;
    CDisplayState shown(parts);
    auto window = std::make_unique<CDlg2ndMon>(shown, parts.settings);
    C2ndMonConfig config = window->AppliedConfig();
    config.m_lines = lines;
    window->ApplyDisplayConfig(config);
    window->resize(1920, 1080);
    window->show();
    while (!window->windowHandle()->isExposed()) {
        QCoreApplication::processEvents();
    }
    for (int i = 0; i < lines; ++i) {
        window->State().AddDummyResult();
    }
    // Without them the screen stays empty and the figure is of a keystroke that draws no line.
    if (window->State().Results().Count() < lines) {
        state.SkipWithError("no sample lines beside the benchmark: build the program folder first");
        return;
    }
    CDlg2ndMonConfig dialog(window->AppliedConfig());
    dialog.LinkDisplayWindow(window.get());
    dialog.show();
    auto* text = dialog.findChild<QLineEdit*>("edit1047");
    text->setFocus();
    text->end(false);
    window->repaint();

    bool add = true;
    for (auto _ : state) {
        // Typing and erasing in turn keeps the template's length, so every round costs the same.
        if (add) {
            Type(text, Qt::Key_X, "x");
        } else {
            Type(text, Qt::Key_Backspace, {});
        }
        add = !add;
        window->repaint();
    }
    const std::string format = window->AppliedConfig().Position(LinePosition::TopLeft).m_format;
    if (format != CoreText(text->text())) {
        state.SkipWithError("the display window does not hold the typed template");
    }
}

} // namespace

// Five lines is the configuration a new installation starts with.
BENCHMARK_CAPTURE(KeystrokeToPaintedDisplay, 1920x1080_5_lines, 5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(KeystrokeToPaintedDisplay, 1920x1080_10_lines, 10)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return RunWindowBenchmarks(argc, argv);
}
