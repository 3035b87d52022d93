// Pictures of single glyphs, each drawn once, from which texts are put together.
#include "ui/QtGlyphPictures.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <QFont>
#include <QGlyphRun>
#include <QPainter>
#include <QTextLayout>

namespace {

// Each glyph, font and colour needs at most this many pictures, one for each phase from 0 to 3.
// More phases would place glyphs more finely at the cost of more renderings and memory.
constexpr int kPhases = 4;
// Room for antialiasing beyond the ink the font reports.
constexpr int kInkMargin = 2;

// Where each glyph of a text goes: the runs of one unwrapped line, from the pen's start.
QList<QGlyphRun> ShapedRuns(const QFont& font, const QString& text, qreal& baseline) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // With wrapping off and a width no text will reach, the single line created here takes the
    // whole text.
    line.setLineWidth(std::numeric_limits<int>::max() / 4);
    layout.endLayout();
    // Glyph positions count from the top of this line, so the caller subtracts this baseline
    // before applying its own ascent.
    baseline = line.ascent();
    return layout.glyphRuns();
}

} // namespace

// Rows are read as QRgb, so the image must have 32-bit pixels with alpha. The edges start inside
// out, and right stays at -1 when no pixel has ink, which yields the null rectangle.
QRect InkedArea(const QImage& image) {
    int left = image.width();
    int right = -1;
    int top = image.height();
    int bottom = -1;
    const int width = image.width();
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            if (qAlpha(row[x]) != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    // This QRect constructor takes both corners as inclusive: a single inked pixel at (3, 2) gives
    // a rectangle 1 by 1.
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

std::size_t CQtGlyphPictures::KeyHash::operator()(const Key& key) const {
    return qHash(key.font) ^ (static_cast<std::size_t>(key.glyph) * 0x9E3779B1u) ^
           (static_cast<std::size_t>(key.colour) << 7) ^ static_cast<std::size_t>(key.phase);
}

const CQtGlyphPictures::Glyph& CQtGlyphPictures::GlyphFor(const Key& key) {
    auto found = m_glyphs.find(key);
    if (found != m_glyphs.end()) {
        return found->second;
    }
    const QRectF bounds = key.font.boundingRect(key.glyph);
    const int left = static_cast<int>(std::floor(bounds.left())) - kInkMargin;
    const int top = static_cast<int>(std::floor(bounds.top())) - kInkMargin;
    // The extra pixel takes up the phase, which moves the glyph right by up to three quarters.
    // Bounds from -0.3 to 7.2 give left -3 and right 11, an image 14 pixels wide.
    const int right = static_cast<int>(std::ceil(bounds.right())) + 1 + kInkMargin;
    const int bottom = static_cast<int>(std::ceil(bounds.bottom())) + kInkMargin;
    Glyph glyph;
    QImage image(std::max(1, right - left), std::max(1, bottom - top), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The block ends the painter before the image is scanned and copied.
        QGlyphRun run;
        run.setRawFont(key.font);
        run.setGlyphIndexes({key.glyph});
        // Shifts the pen so that the bounds' corner falls inside the image: with left -3 and phase
        // 2 the pen stands at x 3.5.
        run.setPositions({QPointF(static_cast<qreal>(key.phase) / kPhases - left, -top)});
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        painter.setPen(QColor(RedOf(key.colour), GreenOf(key.colour), BlueOf(key.colour)));
        painter.drawGlyphRun(QPointF(0, 0), run);
    }
    // Only the inked part is kept: every pixel of it is blended each time the glyph is drawn.
    const QRect inked = InkedArea(image);
    // A glyph without ink, such as a space, is stored with a null image, so it is not drawn again
    // and Compose skips it.
    if (!inked.isNull()) {
        glyph.image = image.copy(inked);
        glyph.offset = QPoint(left, top) + inked.topLeft();
    }
    ++m_renderings;
    m_bytes += BytesOf(glyph.image);
    return m_glyphs.emplace(key, std::move(glyph)).first->second;
}

CQtGlyphPictures::Text CQtGlyphPictures::Compose(const QFont& font, int ascent, const QString& text,
                                                 ColorRef colour) {
    // The pointers lead into m_glyphs. An unordered_map keeps its elements in place while others
    // are added, so they hold until the map is cleared, which happens only before the first glyph
    // is looked up.
    struct Placed {
        const QImage* image;
        QPoint at;
    };
    // Emptied between texts, never while one holds on to its glyphs.
    if (m_bytes > kMaxBytes) {
        m_glyphs.clear();
        m_bytes = 0;
    }
    qreal baseline = 0;
    std::vector<Placed> placed;
    QRect area;
    for (const QGlyphRun& run : ShapedRuns(font, text, baseline)) {
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            // Rounds the pen to the nearest quarter, then splits it into whole pixel and phase.
            // 10.6 becomes 10.5, pixel 10 and phase 2; 10.9 becomes 11, pixel 11 and phase 0.
            // Because floor is used, -0.25 gives pixel -1 and phase 3, so the phase is not
            // negative.
            const qreal x = std::floor(positions[i].x() * kPhases + 0.5) / kPhases;
            const int pixel = static_cast<int>(std::floor(x));
            const int phase = static_cast<int>((x - pixel) * kPhases);
            const Glyph& glyph = GlyphFor({run.rawFont(), glyphs[i], colour, phase});
            if (glyph.image.isNull()) {
                continue;
            }
            // Moves the glyph from the layout's baseline to the one the caller's ascent sets, in
            // whole pixels, since only the horizontal position has phases.
            const int y = ascent + static_cast<int>(std::lround(positions[i].y() - baseline));
            const QPoint at = QPoint(pixel, y) + glyph.offset;
            placed.push_back({&glyph.image, at});
            area = area.united(QRect(at, glyph.image.size()));
        }
    }
    Text composed;
    if (area.isEmpty()) {
        return composed;
    }
    composed.image = QImage(area.size(), QImage::Format_ARGB32_Premultiplied);
    composed.image.fill(Qt::transparent);
    composed.offset = area.topLeft();
    QPainter painter(&composed.image);
    for (const Placed& glyph : placed) {
        // Pictures are blended in the order of the glyphs, so overlapping ink of neighbours adds
        // up instead of being overwritten.
        painter.drawImage(glyph.at - area.topLeft(), *glyph.image);
    }
    return composed;
}
