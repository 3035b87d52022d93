// Full repaints of the display window offscreen: a 1080p screen of 10 lines and a 4K screen of 20.
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include <QWindow>

#include "WindowBenchMain.h"
#include "intake/TagList.h"
#include "support/StateParts.h"
#include "ui/Dlg2ndMon.h"

namespace {

std::unique_ptr<TagList> Record(int i) {
    auto tags = std::make_unique<TagList>();
    tags->Append("NUMBER", std::to_string(100 + i));
    tags->Append("LASTNAME", "MARCHAND");
    tags->Append("IFIRSTNAME", "J.");
    tags->Append("TEAM", "AC Rivi\xE8re");
    tags->Append("SCLT-GAL", std::to_string(i + 1) + "e");
    tags->Append("SCLT-CAT", std::to_string(i / 2 + 1) + "e");
    tags->Append("CAT", "SEM");
    tags->Append("SEX", i % 3 == 0 ? "F" : "M");
    tags->Append("SCLT-SEX", std::to_string(i / 3 + 1) + "e");
    tags->Append("DIST", "10");
    tags->Append("TIME", "0:3" + std::to_string(i % 10) + ":12");
    return tags;
}

// A window of the given size showing `lines` lines, exposed on the offscreen screen.
std::unique_ptr<CDlg2ndMon> ExposedWindow(CDisplayState& shown, const CProgramSettings& settings, int width,
                                          int height, int lines) {
    auto window = std::make_unique<CDlg2ndMon>(shown, settings);
    C2ndMonConfig config = window->AppliedConfig();
    config.m_lines = lines;
    window->ApplyDisplayConfig(config);
    window->resize(width, height);
    window->show();
    while (!window->windowHandle()->isExposed()) {
        QCoreApplication::processEvents();
    }
    return window;
}

// The window repainted whole, as when it is uncovered: the lines are drawn already.
void FullRepaint(benchmark::State& state, int width, int height, int lines) {
    StateParts parts;
    CDisplayState shown(parts);
    auto window = ExposedWindow(shown, parts.settings, width, height, lines);
    for (int i = 0; i < lines; ++i) {
        window->State().AddTagList(Record(i));
    }
    window->repaint();
    for (auto _ : state) {
        // Paints into the window's backing store at once and flushes it to the screen.
        window->repaint();
    }
}

// A whole screen of lines never drawn before, then the repaint that shows them.
void NewScreenOfLines(benchmark::State& state, int width, int height, int lines) {
    StateParts parts;
    CDisplayState shown(parts);
    auto window = ExposedWindow(shown, parts.settings, width, height, lines);
    int next = 0;
    for (auto _ : state) {
        for (int i = 0; i < lines; ++i) {
            window->State().AddTagList(Record(next++));
        }
        window->repaint();
    }
}

// One new line while lines stream in: the list scrolls by one and only the new line is drawn.
void OneNewLine(benchmark::State& state, int width, int height, int lines) {
    StateParts parts;
    CDisplayState shown(parts);
    auto window = ExposedWindow(shown, parts.settings, width, height, lines);
    int next = 0;
    for (; next < lines; ++next) {
        window->State().AddTagList(Record(next));
    }
    window->repaint();
    for (auto _ : state) {
        window->State().AddTagList(Record(next++));
        window->repaint();
    }
}

} // namespace

BENCHMARK_CAPTURE(FullRepaint, 1920x1080_10_lines, 1920, 1080, 10)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FullRepaint, 3840x2160_20_lines, 3840, 2160, 20)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OneNewLine, 641x471_5_lines, 641, 471, 5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OneNewLine, 1920x1080_10_lines, 1920, 1080, 10)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(NewScreenOfLines, 1920x1080_10_lines, 1920, 1080, 10)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(NewScreenOfLines, 3840x2160_20_lines, 3840, 2160, 20)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return RunWindowBenchmarks(argc, argv);
}
