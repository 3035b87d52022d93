// Repaints of the display window, offscreen or on an X server (QT_QPA_PLATFORM=xcb): whole
// screens, and new lines shown by a repaint of the whole list or as the window shows them, the
// rows that only moved moved on the screen and the new ones painted.
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include <benchmark/benchmark.h>

#include <QCoreApplication>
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

enum class Shown {
    // The whole window repainted.
    WholeWindow,
    // As the window shows a change of its list when it is due.
    WindowsOwnWay,
};

void Show(CDlg2ndMon& window, Shown how) {
    if (how == Shown::WholeWindow) {
        window.repaint();
        return;
    }
    window.ShowListChanges();
    // The paint the window asked for, at once.
    QCoreApplication::sendPostedEvents(&window, QEvent::UpdateRequest);
}

// A whole screen of lines never drawn before, then the repaint that shows them.
void NewScreenOfLines(benchmark::State& state, int width, int height, int lines, Shown how) {
    StateParts parts;
    CDisplayState shown(parts);
    auto window = ExposedWindow(shown, parts.settings, width, height, lines);
    int next = 0;
    for (auto _ : state) {
        for (int i = 0; i < lines; ++i) {
            window->State().AddTagList(Record(next++));
        }
        Show(*window, how);
    }
}

// One new line while lines stream in: the list moves up by one row. Back to back, the frames
// wait for each other on an X server, which must have read one frame before the next is drawn;
// paced as the window paces the list's frames, each frame's own time is left, the X server's
// work done in between.
void OneNewLine(benchmark::State& state, int width, int height, int lines, Shown how, bool paced = false) {
    StateParts parts;
    CDisplayState shown(parts);
    auto window = ExposedWindow(shown, parts.settings, width, height, lines);
    int next = 0;
    for (; next < lines; ++next) {
        window->State().AddTagList(Record(next));
    }
    window->repaint();
    for (auto _ : state) {
        if (paced) {
            state.PauseTiming();
            std::this_thread::sleep_for(std::chrono::milliseconds(CDlg2ndMon::kListFrameMs));
            state.ResumeTiming();
        }
        window->State().AddTagList(Record(next++));
        Show(*window, how);
    }
}

} // namespace

BENCHMARK_CAPTURE(FullRepaint, 1920x1080_10_lines, 1920, 1080, 10)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FullRepaint, 3840x2160_20_lines, 3840, 2160, 20)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OneNewLine, 641x471_5_lines, 641, 471, 5, Shown::WholeWindow)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OneNewLine, 1920x1080_10_lines, 1920, 1080, 10, Shown::WholeWindow)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OneNewLine, 3840x2160_20_lines, 3840, 2160, 20, Shown::WholeWindow)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OneNewLine, 1920x1080_10_lines_own_way, 1920, 1080, 10, Shown::WindowsOwnWay)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OneNewLine, 3840x2160_20_lines_own_way, 3840, 2160, 20, Shown::WindowsOwnWay)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OneNewLine, 3840x2160_20_lines_paced, 3840, 2160, 20, Shown::WholeWindow, true)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(60);
BENCHMARK_CAPTURE(OneNewLine, 3840x2160_20_lines_own_way_paced, 3840, 2160, 20, Shown::WindowsOwnWay, true)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(60);
BENCHMARK_CAPTURE(NewScreenOfLines, 1920x1080_10_lines, 1920, 1080, 10, Shown::WholeWindow)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(NewScreenOfLines, 3840x2160_20_lines, 3840, 2160, 20, Shown::WholeWindow)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(NewScreenOfLines, 1920x1080_10_lines_own_way, 1920, 1080, 10, Shown::WindowsOwnWay)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(NewScreenOfLines, 3840x2160_20_lines_own_way, 3840, 2160, 20, Shown::WindowsOwnWay)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return RunWindowBenchmarks(argc, argv);
}
