// Decoding the pictures the display shows (a sponsor band and a nation flag) and loading and saving
// a display configuration in a settings file of the size the program keeps.
#include <cstdlib>

#include <benchmark/benchmark.h>

#include "config/DisplayConfig.h"
#include "config/IniStore.h"
#include "config/Settings.h"
#include "image/BmpReader.h"
#include "image/JpegReader.h"
#include "support/ImageFixtures.h"
#include "support/TempFolder.h"

namespace {

using namespace fixtures;

// Smooth shading with some texture, so the encoder has a photo's amount of detail to store.
Samples Photo(int width, int height) {
    Samples samples = Samples::Filled(width, height, {0, 0, 0});
    std::srand(7);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int noise = std::rand() % 24;
            samples.Set(x, y,
                        {static_cast<std::uint8_t>((x * 255 / width + noise) & 0xFF),
                         static_cast<std::uint8_t>((y * 255 / height + noise) & 0xFF),
                         static_cast<std::uint8_t>((x + y + noise) & 0xFF)});
        }
    }
    return samples;
}

void DecodeJpeg(benchmark::State& state, int width, int height) {
    TempFolder folder;
    const std::string path = folder.File("picture.jpg");
    WriteFile(path, JpegBytes(Photo(width, height), {.exact = false}));
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReadJpegFile(path));
    }
}

void BM_DecodeSponsorJpeg1920x240(benchmark::State& state) {
    DecodeJpeg(state, 1920, 240);
}
void BM_DecodeFlagJpeg60x40(benchmark::State& state) {
    DecodeJpeg(state, 60, 40);
}

void BM_DecodeSponsorBmp1920x240(benchmark::State& state) {
    TempFolder folder;
    const std::string path = folder.File("sponsor.bmp");
    BmpSpec spec;
    spec.width = 1920;
    spec.height = 240;
    spec.pixels = Bytes(1920 * 3 * 240, 0x7F);
    WriteFile(path, BmpBytes(spec));
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReadBmpFile(path));
    }
}

// What a drawing layer pays to turn the sponsor picture into its own pixels.
void BM_SponsorToArgb32(benchmark::State& state) {
    TempFolder folder;
    const std::string path = folder.File("sponsor.jpg");
    WriteFile(path, JpegBytes(Photo(1920, 240), {.exact = false}));
    const std::optional<DibImage> image = ReadJpegFile(path);
    for (auto _ : state) {
        benchmark::DoNotOptimize(image->ToArgb32());
    }
}

// A settings file as start-up leaves it, with nine race filters and the display configuration.
class SettingsFile {
public:
    SettingsFile() : m_previous(GetIniPath()) {
        SetIniPath(Path());
        CProgramSettings().ReadStartupSettings();
        for (int i = 1; i <= 9; ++i) {
            WriteIniString("Filters", "RaceFilterString_" + std::to_string(i),
                           "Race " + std::to_string(i) + "|1,2,3,4|1-12|0");
        }
        C2ndMonConfig().SaveDisplayConfig(Path());
    }
    ~SettingsFile() { SetIniPath(m_previous); }

    std::string Path() const { return m_folder.File("Brevane.ini"); }

private:
    TempFolder m_folder;
    std::string m_previous;
};

void BM_LoadDisplayConfig(benchmark::State& state) {
    const SettingsFile file;
    state.counters["file bytes"] = static_cast<double>(ReadFileText(file.Path()).size());
    for (auto _ : state) {
        C2ndMonConfig config;
        config.LoadDisplayConfig(file.Path());
        benchmark::DoNotOptimize(config);
    }
}

void BM_SaveDisplayConfig(benchmark::State& state) {
    const SettingsFile file;
    C2ndMonConfig config;
    for (auto _ : state) {
        config.m_lines = config.m_lines % 50 + 1;
        config.SaveDisplayConfig(file.Path());
    }
}

} // namespace

BENCHMARK(BM_DecodeSponsorJpeg1920x240)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodeFlagJpeg60x40)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodeSponsorBmp1920x240)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SponsorToArgb32)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadDisplayConfig)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveDisplayConfig)->Unit(benchmark::kMicrosecond);
