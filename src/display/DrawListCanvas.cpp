// The canvas a page replays: each drawing call becomes an operation of a draw list.
#include "display/DrawListCanvas.h"

#include <algorithm>
#include <cstdlib>

#include "base/Windows1252.h"
#include "display/DrawResources.h"
#include "display/TextMetrics.h"

// Records drawing calls as draw-list operations instead of painting pixels. Texts are measured
// through the metrics object and placed here, then written with a font identifier, a colour and a
// baseline. The resources object supplies the identifiers for fonts and pictures, while the canvas
// itself holds the pictures its message names. The metrics and resources are kept by reference, so
// both must outlive the canvas.
CDrawListCanvas::CDrawListCanvas(int width, int height, ITextMetrics& metrics, CDrawResources& resources,
                                 ScreenBackground background, int dpiY)
    : m_metrics(metrics), m_resources(resources), m_background(background), m_dpiY(dpiY),
      m_writer(width, height) {}

int CDrawListCanvas::LogicalDpiY() const {
    return m_dpiY;
}

void CDrawListCanvas::FillRect(const Rect& rect, ColorRef colour) {
    if (rect.Width() > 0 && rect.Height() > 0) {
        m_writer.Fill(rect, colour);
    }
}

void CDrawListCanvas::FillBackground(const Rect& rect, ColorRef colour) {
    // The page starts each drawing on a clear canvas: what is not filled stays clear.
    if (m_background == ScreenBackground::Filled) {
        FillRect(rect, colour);
    }
}

void CDrawListCanvas::FillVerticalGradient(const Rect& rect, ColorRef top, ColorRef bottom) {
    // Needs no size check of its own, since the writer drops an empty gradient.
    m_writer.Gradient(rect, top, bottom);
}

namespace {

Rect Intersection(const Rect& a, const Rect& b) {
    // Rectangles that do not meet give a negative width or height, which FillRect then skips.
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

} // namespace

void CDrawListCanvas::DrawText(std::string_view text, const Rect& rect, unsigned format) {
    if (text.empty() || Text().font.pixelHeight == 0) {
        return;
    }
    const CFontMetrics font = m_metrics.Font(Text().font);
    const Rect box = PlaceSingleLine(rect, {m_metrics.Width(Text().font, text), font.height}, format);
    if (!Text().transparent) {
        // The text's box can be larger than the rectangle, so its background is cut to the part
        // they share.
        FillRect(Intersection(box, rect), Text().textBackground);
    }
    const std::uint16_t file = font.file.empty() ? kNoFontFile : m_resources.FontId(font.file);
    // The height's sign is dropped, as font heights may be negative by Windows convention, and the
    // field is unsigned.
    m_writer.Font(file, std::max(std::abs(Text().font.pixelHeight), 1), font.embolden);
    m_writer.Colour(Text().textColour);
    // The page draws from the baseline, not the top: a box at 20 with an ascent of 15 gives 35.
    // The whole rectangle goes along as the clip.
    m_writer.Text(rect, box.left, box.top + font.ascent, Cp1252ToUtf8(text));
}

Size CDrawListCanvas::MeasureText(std::string_view text) {
    if (Text().font.pixelHeight == 0) {
        return {};
    }
    return {m_metrics.Width(Text().font, text), m_metrics.Font(Text().font).height};
}

void CDrawListCanvas::PaintImage(const Rect& destination, const std::shared_ptr<const DibImage>& image,
                                 const Rect& source) {
    if (!image || destination.Width() <= 0 || destination.Height() <= 0) {
        return;
    }
    m_writer.Image(m_resources.ImageId(image), destination, source);
    // A picture drawn several times is held once.
    if (std::find(m_pictures.begin(), m_pictures.end(), image) == m_pictures.end()) {
        m_pictures.push_back(image);
    }
}
