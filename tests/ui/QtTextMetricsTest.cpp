// The font files the web pages load, the same the window measures with.
#include "ui/QtTextMetrics.h"

#include <filesystem>

#include <gtest/gtest.h>

namespace {

std::string FileName(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

// The pages load the files the window's fonts come from; the faces of the layouts resolve to the
// metric-compatible families of fonts-liberation and fonts-dejavu-core.
TEST(QtTextMetricsTest, NamesTheFileOfTheFontTheWindowMeasuresWith) {
    struct Case {
        FontSpec font;
        const char* file;
    };
    const Case cases[] = {
        {{"Arial", 40, kFontWeightBold}, "LiberationSans-Bold.ttf"},
        {{"Arial Narrow", 93, kFontWeightBold}, "LiberationSansNarrow-Bold.ttf"},
        {{"Verdana", 120, kFontWeightBold}, "DejaVuSans-Bold.ttf"},
        {{"Times New Roman", 20, kFontWeightNormal}, "LiberationSerif-Regular.ttf"},
    };
    CQtTextMetrics metrics;
    CQtPaintCache window;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.font.face);
        const CFontMetrics font = metrics.Font(c.font);
        EXPECT_EQ(FileName(font.file), c.file);
        EXPECT_FALSE(font.embolden);
        CQtPaintCache::Font& drawn = window.FontFor(c.font);
        EXPECT_EQ(font.height, drawn.height);
        EXPECT_EQ(font.ascent, drawn.ascent);
        EXPECT_EQ(metrics.Width(c.font, "Gérard G. 00:31:45"),
                  window.TextFor(drawn, "Gérard G. 00:31:45").width);
    }
}

TEST(QtTextMetricsTest, AFamilyWithoutTheFileAskedIsEmboldenedOrLeftToThePage) {
    // The mathematical face of DejaVu comes in one weight only.
    const CFontFile math = FindFontFile("DejaVu Math TeX Gyre", kFontWeightBold);
    EXPECT_EQ(FileName(math.path), "DejaVuMathTeXGyre.ttf");
    EXPECT_TRUE(math.embolden);
    EXPECT_FALSE(FindFontFile("DejaVu Math TeX Gyre", kFontWeightNormal).embolden);
    EXPECT_TRUE(FindFontFile("Brevane No Such Family", kFontWeightBold).path.empty());
}

} // namespace
