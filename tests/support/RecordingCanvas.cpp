// A canvas that draws nothing and remembers every call, for checking geometry as data.
#include "support/RecordingCanvas.h"

#include <algorithm>

namespace {

// Every character is half the font's pixel height wide.
int TextWidth(size_t characters, const FontSpec& font) {
    // Multiplies before halving, so an odd height loses at most half a pixel over the whole text:
    // 3 characters at height 15 give 22, not 21.
    return static_cast<int>(characters) * font.pixelHeight / 2;
}

} // namespace

// Counts blanks from the left of the placed box: " AB " at height 10 in a box starting at 0 has
// its ink from 5 to 15.
Rect InkBox(const RecordedText& text) {
    const size_t first = text.text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    const size_t end = text.text.find_last_not_of(' ') + 1;
    Rect ink{text.box.left + TextWidth(first, text.font), text.box.top,
             text.box.left + TextWidth(end, text.font), text.box.bottom};
    ink = {std::max(ink.left, text.rect.left), std::max(ink.top, text.rect.top),
           std::min(ink.right, text.rect.right), std::min(ink.bottom, text.rect.bottom)};
    // Clipping a text that lies outside its rectangle turns the edges round, for example left 20
    // and right 15; such a result becomes the zero rectangle.
    return ink.Width() > 0 && ink.Height() > 0 ? ink : Rect{};
}

bool Overlap(const Rect& a, const Rect& b) {
    // Right and bottom edges are exclusive, so 0 to 10 and 10 to 20 only touch and do not overlap.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

CRecordingCanvas::CRecordingCanvas(int dpiY) : m_dpiY(dpiY) {}

int CRecordingCanvas::LogicalDpiY() const {
    return m_dpiY;
}

void CRecordingCanvas::FillRect(const Rect& rect, ColorRef colour) {
    m_calls.emplace_back(RecordedFill{rect, colour});
}

void CRecordingCanvas::FillVerticalGradient(const Rect& rect, ColorRef top, ColorRef bottom) {
    m_calls.emplace_back(RecordedGradient{rect, top, bottom});
}

void CRecordingCanvas::SelectFont(const FontSpec& font) {
    // The current font follows save and restore, while the list of selected fonts only grows until
    // Clear; a restore adds nothing to it.
    m_state.font = font;
    m_selectedFonts.push_back(font);
}

void CRecordingCanvas::SetTextColour(ColorRef colour) {
    m_state.textColour = colour;
}

void CRecordingCanvas::SetTransparentText(bool transparent) {
    m_state.transparent = transparent;
}

void CRecordingCanvas::SetTextBackground(ColorRef colour) {
    m_state.textBackground = colour;
}

void CRecordingCanvas::DrawText(std::string_view text, const Rect& rect, unsigned format) {
    // Measures with the font selected at this moment, so SelectFont has to come first. The record
    // copies font and colours, and later changes leave it as it was.
    const Rect box = PlaceSingleLine(rect, MeasureText(text), format);
    m_calls.emplace_back(RecordedText{std::string(text), rect, format, box, m_state.font, m_state.textColour,
                                      m_state.transparent});
}

Size CRecordingCanvas::MeasureText(std::string_view text) {
    return {TextWidth(text.size(), m_state.font), m_state.font.pixelHeight};
}

void CRecordingCanvas::PaintImage(const Rect& destination, const std::shared_ptr<const DibImage>& image,
                                  const Rect& source) {
    // Keeps the bare address without a share in the image, enough to tell which image was painted
    // but not to keep it alive.
    m_calls.emplace_back(RecordedImage{destination, source, image.get()});
}

void CRecordingCanvas::SaveState() {
    m_saved.push_back(m_state);
}

void CRecordingCanvas::RestoreState() {
    // A restore without a matching save leaves the state unchanged.
    if (!m_saved.empty()) {
        m_state = m_saved.back();
        m_saved.pop_back();
    }
}

// Copies the calls of one kind in drawing order; how different kinds were interleaved shows only
// in Calls().
template <typename Call> std::vector<Call> CRecordingCanvas::CallsOf() const {
    std::vector<Call> calls;
    for (const RecordedCall& call : m_calls) {
        if (const Call* match = std::get_if<Call>(&call)) {
            calls.push_back(*match);
        }
    }
    return calls;
}

std::vector<RecordedFill> CRecordingCanvas::Fills() const {
    return CallsOf<RecordedFill>();
}

std::vector<RecordedGradient> CRecordingCanvas::Gradients() const {
    return CallsOf<RecordedGradient>();
}

std::vector<RecordedText> CRecordingCanvas::Texts() const {
    return CallsOf<RecordedText>();
}

std::vector<RecordedImage> CRecordingCanvas::Images() const {
    return CallsOf<RecordedImage>();
}

void CRecordingCanvas::Clear() {
    // The current and saved states stay, so drawing after a clear still uses the font and colours
    // set before it.
    m_calls.clear();
    m_selectedFonts.clear();
}
