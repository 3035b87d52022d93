// One text never drawn before at the size of a line's name (93 pixels, drawn by Qt as outlines):
// put together from glyph pictures already drawn, beside Qt drawing it into an image as each new
// text was drawn before, and the glyph pictures drawn from nothing.
#include <string>

#include <benchmark/benchmark.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include "PaintBenchMain.h"
#include "ui/QtGlyphPictures.h"

namespace {

QFont NameFont() {
    QFont font("Liberation Sans");
    font.setPixelSize(93);
    font.setBold(true);
    return font;
}

// Names that share their letters but are each new.
QString Name(int i) {
    return QString("RUNNER %1 J.").arg(i);
}

void BM_NewTextFromGlyphs(benchmark::State& state) {
    const QFont font = NameFont();
    const int ascent = QFontMetrics(font).ascent();
    CQtGlyphPictures glyphs;
    int i = 0;
    for (; i < 1000; ++i) {
        glyphs.Compose(font, ascent, Name(i), 0xFFFFFF);
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(glyphs.Compose(font, ascent, Name(i++), 0xFFFFFF));
    }
}
BENCHMARK(BM_NewTextFromGlyphs)->Unit(benchmark::kMicrosecond);

void BM_NewTextDrawnByQt(benchmark::State& state) {
    const QFont font = NameFont();
    const QFontMetrics metrics(font);
    int i = 0;
    for (auto _ : state) {
        const QString text = Name(i++);
        QImage image(metrics.horizontalAdvance(text) + 8, metrics.height() + 8,
                     QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QPoint(4, 4 + metrics.ascent()), text);
        painter.end();
        benchmark::DoNotOptimize(image.bits());
    }
}
BENCHMARK(BM_NewTextDrawnByQt)->Unit(benchmark::kMicrosecond);

void BM_TextWithNoGlyphDrawnYet(benchmark::State& state) {
    const QFont font = NameFont();
    const int ascent = QFontMetrics(font).ascent();
    int i = 0;
    for (auto _ : state) {
        CQtGlyphPictures glyphs;
        benchmark::DoNotOptimize(glyphs.Compose(font, ascent, Name(i++), 0xFFFFFF));
    }
}
BENCHMARK(BM_TextWithNoGlyphDrawnYet)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return RunPaintBenchmarks(argc, argv);
}
