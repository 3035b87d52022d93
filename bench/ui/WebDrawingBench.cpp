// The browser display's share of the work: one drawing of a view, made once and sent as it is to
// every page of the view, with the fonts the window measures with. Each new result gives a new
// drawing; "unchanged" is a frame tick that finds nothing new, which every view with pages pays 25
// times a second. The window's own paint of the same screen is the reference, in the same run.
// Counters: bytes of one drawing, what a page receives per new result.

#include <string>

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include "PaintBenchMain.h"
#include "config/DisplayConfig.h"
#include "display/DisplayPainter.h"
#include "display/DisplayView.h"
#include "display/DrawResources.h"
#include "image/FlagImages.h"
#include "results/DisplayState.h"
#include "results/SilentDisplayHost.h"
#include "support/StateParts.h"
#include "ui/QtCanvas.h"
#include "ui/QtTextMetrics.h"

namespace {

const char* const kNames[] = {"MOREAU", "PEETERS", "KIPROTICH", "ROSSI", "M\xDCLLER", "NOWAK", "SILVA"};

std::string ResultLine(int i) {
    return "RES:1 a\\b\\1\\10\\FRA\\10KM\\" + std::to_string(i) + "\\1\\1\\" + std::to_string(100 + i) +
           "\\" + kNames[i % 7] +
           "\\Julien\\M\\SEM\\Senior Hommes\\AC Lyon\\00:" + std::to_string(30 + i % 30) + ":" +
           std::to_string(10 + i % 50) + "\\20\\2";
}

struct Screen {
    Screen() {
        state.SetLines(config.m_lines);
        for (int i = 0; i < config.m_lines; ++i) {
            state.OnResultLine(ResultLine(next++));
        }
    }
    void AddResult() { state.OnResultLine(ResultLine(next++)); }

    C2ndMonConfig config;
    CSilentDisplayHost host;
    StateParts parts;
    CDisplayState state{host, parts};
    int next = 0;
};

void BM_DrawingPerNewResult1080p(benchmark::State& bench) {
    Screen screen;
    CQtTextMetrics metrics;
    CDrawResources resources;
    CDisplayView view(1920, 1080, {ViewList::AsWindow});
    view.SetConfig(screen.config);
    view.Paint(screen.state, {metrics, resources, true, nullptr});
    std::size_t bytes = 0;
    for (auto _ : bench) {
        bench.PauseTiming();
        screen.AddResult();
        bench.ResumeTiming();
        view.Paint(screen.state, {metrics, resources, true, nullptr});
        bytes += view.Message().size();
    }
    bench.counters["bytes_per_drawing"] =
        benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}

void BM_DrawingUnchanged1080p(benchmark::State& bench) {
    Screen screen;
    CQtTextMetrics metrics;
    CDrawResources resources;
    CDisplayView view(1920, 1080, {ViewList::AsWindow});
    view.SetConfig(screen.config);
    view.Paint(screen.state, {metrics, resources, true, nullptr});
    for (auto _ : bench) {
        benchmark::DoNotOptimize(view.Paint(screen.state, {metrics, resources, true, nullptr}));
    }
}

void BM_WindowPaintPerNewResult1080p(benchmark::State& bench) {
    Screen screen;
    CFlagImages flags(FlagFolder());
    const CLineStyle style{screen.config, flags, true};
    const CScreenFrame frame = MakeScreenFrame({0, 0, 1920, 1080}, 0, screen.config, nullptr);
    QImage image(1920, 1080, QImage::Format_RGB32);
    image.setDotsPerMeterY(3780);
    CQtPaintCache cache;
    for (auto _ : bench) {
        bench.PauseTiming();
        screen.AddResult();
        bench.ResumeTiming();
        QPainter painter(&image);
        QtCanvas canvas(painter, cache);
        PaintDisplay(canvas, frame, screen.state, style);
        cache.EndPaint();
    }
}

BENCHMARK(BM_DrawingPerNewResult1080p)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawingUnchanged1080p)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WindowPaintPerNewResult1080p)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return RunPaintBenchmarks(argc, argv);
}
