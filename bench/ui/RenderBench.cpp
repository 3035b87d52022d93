// Paints the results screen into an image, as the display window does on each repaint. Warm: the
// canvas cache lives across frames, as in the window. Cold: every frame starts with empty caches,
// the cost of the first frame after start-up or a configuration change.

#include <string>

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include "PaintBenchMain.h"
#include "config/DisplayConfig.h"
#include "display/DisplayPainter.h"
#include "display/SponsorPictures.h"
#include "image/FlagImages.h"
#include "image/ImageLoader.h"
#include "results/DisplayState.h"
#include "results/SilentDisplayHost.h"
#include "support/ImageFixtures.h"
#include "support/StateParts.h"
#include "support/TempFolder.h"
#include "ui/QtCanvas.h"

namespace {

// The names are single-byte text: 0xDC is Ü and 0xCD is Í in Latin-1. The sixth name is split into
// two literals because a hex escape takes every hex digit that follows, so "\xCDA" would be read
// as one value too big for a char.
const char* const kNames[] = {"MOREAU",
                              "PEETERS",
                              "KIPROTICH",
                              "ROSSI",
                              "M\xDCLLER",
                              "GARC\xCD"
                              "A",
                              "NOWAK"};
const char* const kSexes[] = {"M", "F", "X", "M", "F"};

// For i = 8 this gives number 108, the name PEETERS (8 % 7 = 1), sex M (8 % 5 = 3) and the time
// 00:38:12. The minutes stay between 30 and 59, so they keep two digits. Name and sex pairs repeat
// only after 35 lines.
std::string ResultLine(int i) {
    return "RES:1 a\\b\\1\\10\\FRA\\10KM\\" + std::to_string(i) + "\\1\\1\\" + std::to_string(100 + i) +
           "\\" + kNames[i % 7] + "\\Julien\\" + kSexes[i % 5] +
           "\\SEM\\Senior Hommes\\AC Lyon\\00:" + std::to_string(30 + i % 30) + ":12\\20\\2";
}

// One paint of the state into the image per iteration, ended as the window ends each paint.
void PaintFrames(benchmark::State& bench, const CDisplayState& state, const CScreenFrame& frame,
                 const CLineStyle& style, QImage& image, bool warm) {
    CQtPaintCache warmCache;
    for (auto _ : bench) {
        CQtPaintCache coldCache;
        CQtPaintCache& cache = warm ? warmCache : coldCache;
        QPainter painter(&image);
        QtCanvas canvas(painter, cache);
        PaintDisplay(canvas, frame, state, style);
        cache.EndPaint();
    }
    // A warm frame renders no text: each one it does is a text picture the cache could not keep.
    bench.counters["texts_rendered"] = benchmark::Counter(static_cast<double>(warmCache.TextRenderings()),
                                                          benchmark::Counter::kAvgIterations);
    bench.counters["picture_MB"] = static_cast<double>(warmCache.PictureBytes()) / (1 << 20);
}

void PaintResults(benchmark::State& bench, int width, int height, int lines, bool warm) {
    C2ndMonConfig config;
    config.m_lines = lines;
    const CScreenFrame frame = MakeScreenFrame({0, 0, width, height}, 0, config, nullptr);
    CSilentDisplayHost host;
    StateParts parts;
    CDisplayState state(host, parts);
    state.SetLines(lines);
    for (int i = 0; i < lines; ++i) {
        state.OnResultLine(ResultLine(i));
    }
    CFlagImages flags(FlagFolder());
    const CLineStyle style{config, flags, true};
    QImage image(width, height, QImage::Format_RGB32);
    image.setDotsPerMeterY(3780);
    PaintFrames(bench, state, frame, style, image, warm);
}

// An information screen at 1080p: the date and time, or three race clocks.
void PaintInformation(benchmark::State& bench, int mode, bool warm) {
    C2ndMonConfig config;
    const CScreenFrame frame = MakeScreenFrame({0, 0, 1920, 1080}, 0, config, nullptr);
    CSilentDisplayHost host;
    StateParts parts;
    CDisplayState state(host, parts);
    state.OnInfoLine("NFO:8 10KM\\00:42:17\\5KM\\00:00:00\\SEMI-MARATHON\\01:02:03");
    state.SetInfoMode(mode);
    CFlagImages flags(FlagFolder());
    const CLineStyle style{config, flags, true};
    QImage image(1920, 1080, QImage::Format_RGB32);
    image.setDotsPerMeterY(3780);
    PaintFrames(bench, state, frame, style, image, warm);
}

enum class Switch {
    KeptPictures,
    DecodeEachTime,
};

// The sponsor band at 1080p as it is painted at each switch between two 720 x 120 pictures: from
// the pictures kept decoded (the band's way), against reading the next one from its file at each
// switch (the reference).
void BM_SponsorSwitch(benchmark::State& bench, Switch how) {
    TempFolder folder;
    std::vector<std::string> files;
    // The red value makes each picture different and also names its file: 200.jpg, then 30.jpg.
    for (std::uint8_t red : {200, 30}) {
        files.push_back(folder.File(std::to_string(red) + ".jpg"));
        fixtures::WriteFile(
            files.back(),
            fixtures::JpegBytes(fixtures::Samples::Filled(720, 120, {red, 60, 90}), {.exact = false}));
    }
    C2ndMonConfig config;
    config.m_sponsorHeight = 121;
    config.m_bSponsorBottom = 1;
    CSponsorPictures pictures;
    pictures.Apply(files, 1);
    QImage image(1920, 1080, QImage::Format_RGB32);
    CQtPaintCache cache;
    std::int64_t tickMs = 0;
    for (auto _ : bench) {
        // One step is one switch. The first iteration has tickMs 1000 and index 1 (30.jpg), the
        // second has 2000 and index 0 (200.jpg).
        tickMs += 1000;
        // Asked for in both cases, so the reference pays for this call as well before replacing
        // its result.
        std::shared_ptr<const DibImage> picture = pictures.At(tickMs);
        if (how == Switch::DecodeEachTime) {
            picture = std::make_shared<const DibImage>(*LoadImageFile(files[(tickMs / 1000) % 2]));
        }
        // The frame is made from the picture, so it is rebuilt at each switch and its cost is
        // timed.
        const CScreenFrame frame = MakeScreenFrame({0, 0, 1920, 1080}, 0, config, picture);
        {
            // The inner block destroys the canvas and ends the painter before the cache's EndPaint
            // runs.
            QPainter painter(&image);
            QtCanvas canvas(painter, cache);
            PaintSponsorBand(canvas, frame, INFO_RESULTS);
        }
        cache.EndPaint();
    }
    // A plain total for the run, not a rate. Files read directly by the reference do not go
    // through this object.
    bench.counters["decodes"] = pictures.Decodes();
}

void BM_DateTime1080p(benchmark::State& bench, bool warm) {
    PaintInformation(bench, INFO_DATE_TIME, warm);
}
void BM_AllRaces1080p(benchmark::State& bench, bool warm) {
    PaintInformation(bench, INFO_ALL_RACES, warm);
}

void BM_Results1080p5Lines(benchmark::State& bench, bool warm) {
    PaintResults(bench, 1920, 1080, 5, warm);
}
void BM_Results1080p20Lines(benchmark::State& bench, bool warm) {
    PaintResults(bench, 1920, 1080, 20, warm);
}
void BM_Results4K10Lines(benchmark::State& bench, bool warm) {
    PaintResults(bench, 3840, 2160, 10, warm);
}

// The second argument only names the variant in the report; the third is passed on as the
// function's last parameter.
BENCHMARK_CAPTURE(BM_Results1080p5Lines, warm, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Results1080p5Lines, cold, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Results1080p20Lines, warm, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Results1080p20Lines, cold, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Results4K10Lines, warm, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Results4K10Lines, cold, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DateTime1080p, warm, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DateTime1080p, cold, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AllRaces1080p, warm, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AllRaces1080p, cold, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SponsorSwitch, kept_pictures, Switch::KeptPictures)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SponsorSwitch, decode_each_time, Switch::DecodeEachTime)->Unit(benchmark::kMillisecond);

} // namespace

// The benchmarks are registered before main starts, but run only once the call below has created
// the Qt application that font drawing needs.
int main(int argc, char** argv) {
    return RunPaintBenchmarks(argc, argv);
}
