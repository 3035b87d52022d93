// Display configurations written before the keys added since draw exactly as they did: every
// pixel of tests/data/legacy/*.png, which the program painted before those keys existed.
#include <fstream>

#include <QImage>

#include "support/ChildProcess.h"
#include "support/DisplayWindowFixture.h"
#include "support/TempFolder.h"

namespace {

const std::string kLegacy = std::string(BREVANE_TEST_DATA) + "/legacy";

// How many pixels differ; every pixel when the sizes differ.
qsizetype DifferentPixels(const QImage& before, const QImage& now) {
    if (before.size() != now.size()) {
        return std::max<qsizetype>(qsizetype{before.width()} * before.height(), 1);
    }
    const QImage a = before.convertToFormat(QImage::Format_RGB32);
    const QImage b = now.convertToFormat(QImage::Format_RGB32);
    qsizetype different = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* rowA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rowB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            different += rowA[x] != rowB[x] ? 1 : 0;
        }
    }
    return different;
}

QImage Golden(const char* name) {
    return QImage(QString::fromStdString(kLegacy + "/" + name + ".png"));
}

TEST(LegacyDrawingTest, OldMonFilesDrawEveryPixelAsBefore) {
    TempFolder out;
    ChildProcess render("/bin/bash",
                        {kLegacy + "/render.sh", std::string(BREVANE_BIN_DIR) + "/brevane-render",
                         std::string(BREVANE_BIN_DIR) + "/flags", out.Path()},
                        // A desktop session's platform without its display: it paints offscreen anyway.
                        {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}});
    ASSERT_EQ(render.Wait(), 0);
    for (const char* name : {"default-540p", "default-reduced", "flags", "sponsor", "podium"}) {
        SCOPED_TRACE(name);
        const QImage before = Golden(name);
        ASSERT_FALSE(before.isNull());
        EXPECT_EQ(DifferentPixels(before, QImage(QString::fromStdString(out.File(name) + ".png"))), 0);
    }
}

class LegacySettingsFileTest : public DisplayWindowFixture {};

TEST_F(LegacySettingsFileTest, AnOldSettingsFileDrawsTheReducedWindowAsBefore) {
    // The settings file of the first version holds the same 33 keys as its .mon files.
    std::ifstream mon(kLegacy + "/default.mon", std::ios::binary);
    WriteFileText(sandbox.IniPath(), std::string(std::istreambuf_iterator<char>(mon), {}));
    auto window = MakeWindow();
    window->show();
    EXPECT_EQ(window->AppliedConfig().m_bScaleTextToLine, 0);
    std::ifstream lines(kLegacy + "/results.txt", std::ios::binary);
    for (std::string line; std::getline(lines, line);) {
        window->OnResultLine(QByteArray::fromStdString(line));
    }
    // Below the drag strip, whose close button is a widget of its own.
    const QRect list(0, window->HandleHeight(), window->width(), window->height() - window->HandleHeight());
    const QImage before = Golden("default-reduced");
    ASSERT_EQ(before.size(), window->size());
    EXPECT_EQ(DifferentPixels(before.copy(list), window->grab().toImage().copy(list)), 0);
}

} // namespace
