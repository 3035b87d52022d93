// What a canvas keeps between calls: font, colours and background mode, saved and restored.
#include "display/TextStateCanvas.h"

void CTextStateCanvas::SelectFont(const FontSpec& font) {
    m_state.font = font;
}

void CTextStateCanvas::SetTextColour(ColorRef colour) {
    m_state.textColour = colour;
}

void CTextStateCanvas::SetTransparentText(bool transparent) {
    m_state.transparent = transparent;
}

void CTextStateCanvas::SetTextBackground(ColorRef colour) {
    m_state.textBackground = colour;
}

void CTextStateCanvas::SaveState() {
    m_saved.push_back(m_state);
}

void CTextStateCanvas::RestoreState() {
    if (!m_saved.empty()) {
        m_state = m_saved.back();
        m_saved.pop_back();
    }
}
