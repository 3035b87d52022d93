// brevane-render: paints one screen of the display into a PNG file, offscreen. The results screen
// shows the sample results, or comes from a file of received lines as the timing software would
// send them; an information mode can be chosen instead. For preparing a layout on any machine
// before the event, and for the manual's pictures.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "base/Clock.h"
#include "base/Language.h"
#include "base/Windows1252.h"
#include "config/DisplayConfig.h"
#include "config/Settings.h"
#include "display/DisplayPainter.h"
#include "display/FontFace.h"
#include "display/SponsorPictures.h"
#include "image/FlagImages.h"
#include "intake/RaceFilters.h"
#include "intake/WindowMessages.h"
#include "results/DelayedDisplay.h"
#include "results/DisplayState.h"
#include "results/SilentDisplayHost.h"
#include "ui/QtCanvas.h"
#include "ui/QtFontCatalogue.h"

namespace {

constexpr const char* kUsage =
    "usage: brevane-render --out FILE.png [options]\n"
    "  --mon FILE       display configuration (.mon); the new user's default layout otherwise\n"
    "  --rows N         lines per screen, in place of the configuration's\n"
    "  --lines FILE     received lines, one a line (results, POD:, [PODIUM], NFO:8 ...);\n"
    "                   default: a screenful of the program folder's sample results\n"
    "  --mode N         information mode after the lines (1 results, 2 date, 3 special list,\n"
    "                   4 all races, 100+k race k); default: where the lines left it\n"
    "  --size WxH       client area in pixels (default 1920x1080)\n"
    "  --dpi N          logical dots per inch (default 96)\n"
    "  --sponsor FILE   sponsor picture, in place of the configuration's; otherwise the band\n"
    "                   shows the first of the configuration's pictures\n"
    "  --flags DIR      flag folder (default: the program folder's flags)\n"
    "  --handle N       drag strip height (default 0, as full screen)\n"
    "  --time SECONDS   the clock, in seconds since 1970 (UTC); default: now\n"
    "  --elapsed S      race information received S seconds before that (default 0)\n"
    "  --english        English texts (French otherwise)\n";

struct Options {
    std::string out;
    std::string lines;
    std::optional<int> mode;
    std::optional<int> rows;
    int width = 1920;
    int height = 1080;
    int dpi = 96;
    std::string mon;
    std::optional<std::string> sponsor;
    std::string flags;
    int handle = 0;
    std::optional<std::int64_t> time;
    int elapsed = 0;
    bool english = false;
};

std::optional<Options> ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        auto value = [&]() { return std::string(argv[++i]); };
        if (arg == "--english") {
            options.english = true;
        } else if (!hasValue) {
            return std::nullopt;
        } else if (arg == "--out") {
            options.out = value();
        } else if (arg == "--lines") {
            options.lines = value();
        } else if (arg == "--mode") {
            options.mode = std::atoi(value().c_str());
        } else if (arg == "--rows") {
            options.rows = std::atoi(value().c_str());
        } else if (arg == "--size") {
            if (std::sscanf(value().c_str(), "%dx%d", &options.width, &options.height) != 2) {
                return std::nullopt;
            }
        } else if (arg == "--dpi") {
            options.dpi = std::atoi(value().c_str());
        } else if (arg == "--mon") {
            options.mon = value();
        } else if (arg == "--sponsor") {
            options.sponsor = value();
        } else if (arg == "--flags") {
            options.flags = value();
        } else if (arg == "--handle") {
            options.handle = std::atoi(value().c_str());
        } else if (arg == "--time") {
            options.time = std::atoll(value().c_str());
        } else if (arg == "--elapsed") {
            options.elapsed = std::atoi(value().c_str());
        } else {
            return std::nullopt;
        }
    }
    const bool sane = !options.out.empty() && options.width > 0 && options.height > 0 &&
                      options.width <= 16384 && options.height <= 16384 && options.dpi > 0 &&
                      options.rows.value_or(1) >= 1;
    return sane ? std::optional(options) : std::nullopt;
}

// A clock standing still at the chosen moment, so pictures come out the same each time.
class CFixedClock : public IClock {
public:
    explicit CFixedClock(std::int64_t seconds) : m_seconds(seconds) {}
    WallTime Now() const override { return {m_seconds, 0}; }
    std::int64_t TickMs() const override { return m_seconds * 1000; }
    void Set(std::int64_t seconds) { m_seconds = seconds; }

private:
    std::int64_t m_seconds;
};

bool FeedLines(CDisplayState& state, const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "brevane-render: cannot read %s\n", path.c_str());
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        while (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.empty()) {
            continue;
        }
        if (line.size() > 3 && line.starts_with("NFO")) {
            state.OnInfoLine(line);
        } else {
            state.OnResultLine(line);
        }
    }
    return true;
}

// Says on the standard error what the window would show in a message box.
class CRenderHost : public CSilentDisplayHost {
public:
    void ShowWarning(std::string_view text) override {
        std::fprintf(stderr, "brevane-render: %.*s\n", static_cast<int>(text.size()), text.data());
        m_warned = true;
    }
    bool Warned() const { return m_warned; }

private:
    bool m_warned = false;
};

// As the dummy-result button adds them, one per line of the screen.
bool AddSampleResults(CDisplayState& state, const CRenderHost& host, int lines) {
    for (int i = 0; i < lines && !host.Warned(); ++i) {
        state.AddDummyResult();
    }
    return !host.Warned();
}

} // namespace

int main(int argc, char** argv) {
    // It paints into an image only: whatever platform the environment names (xcb in a desktop
    // session's, which fails without a display), the offscreen one does it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Offscreen, Qt on Windows takes its fonts from one folder: the system's.
    if (qEnvironmentVariableIsEmpty("QT_QPA_FONTDIR") && !qEnvironmentVariableIsEmpty("WINDIR")) {
        qputenv("QT_QPA_FONTDIR", qgetenv("WINDIR") + "\\Fonts");
    }
    QGuiApplication app(argc, argv);
    const std::optional<Options> options = ParseOptions(argc, argv);
    if (!options) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    SetLanguage(options->english ? Language::English : Language::French);
    CFixedClock clock(options->time.value_or(WallClockNow().seconds));
    if (options->time || options->elapsed) {
        SetClock(&clock);
    }
    const std::int64_t paintTime = clock.Now().seconds;

    C2ndMonConfig config = NewUserDisplayConfig();
    if (!options->mon.empty()) {
        config.LoadDisplayConfig(options->mon);
    }
    if (options->sponsor) {
        // Configurations name their files in Windows-1252, the command line in UTF-8.
        config.m_sponsorFile = Utf8ToCp1252(*options->sponsor);
        config.m_sponsorMoreFiles.clear();
    }
    if (options->rows) {
        config.m_lines = *options->rows;
    }
    config.m_font = ValidateFontFace(config.m_font, CQtFontCatalogue());

    CSponsorPictures sponsors;
    sponsors.Apply(config.SponsorFiles(), config.m_sponsorSeconds);
    const Rect client{0, 0, options->width, options->height};
    // The band shows the first of its pictures.
    const CScreenFrame frame = MakeScreenFrame(client, options->handle, config, sponsors.At(0));
    CRenderHost host;
    CProgramSettings settings;
    CRaceFilters filters;
    CDelayedDisplay delayed;
    CDisplayState state(host, {settings, filters, delayed});
    // A layout is previewed as the event shows it, with the timing software in contact.
    state.OnConnectionState(CONNECTION_CONNECTED);
    state.SetLines(config.m_lines);
    clock.Set(paintTime - options->elapsed);
    const bool fed = options->lines.empty() ? AddSampleResults(state, host, config.m_lines)
                                            : FeedLines(state, options->lines);
    if (!fed) {
        return 1;
    }
    clock.Set(paintTime);
    if (options->mode) {
        state.SetInfoMode(*options->mode);
    }

    QImage image(options->width, options->height, QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(options->dpi / 0.0254));
    image.setDotsPerMeterY(qRound(options->dpi / 0.0254));
    CFlagImages flags(options->flags.empty() ? FlagFolder() : options->flags);
    CQtPaintCache cache;
    {
        QPainter painter(&image);
        QtCanvas canvas(painter, cache);
        const CLineStyle style{config, flags, settings.Values().displaySexColorBackground};
        PaintDisplay(canvas, frame, state, style);
    }
    SetClock(nullptr);
    if (!image.save(QString::fromLocal8Bit(options->out.c_str()), "PNG")) {
        std::fprintf(stderr, "brevane-render: cannot write %s\n", options->out.c_str());
        return 1;
    }
    return 0;
}
