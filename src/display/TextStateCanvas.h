#pragma once

#include <vector>

#include "display/Canvas.h"

// What a drawing canvas keeps between calls: the font, colours and background mode the next
// DrawText uses, saved and restored as one.
class CTextStateCanvas : public Canvas {
public:
    void SelectFont(const FontSpec& font) override;
    void SetTextColour(ColorRef colour) override;
    void SetTransparentText(bool transparent) override;
    void SetTextBackground(ColorRef colour) override;
    void SaveState() override;
    void RestoreState() override;

protected:
    struct TextState {
        FontSpec font;
        ColorRef textColour = 0;
        ColorRef textBackground = 0xFFFFFF;
        bool transparent = false;
    };

    const TextState& Text() const { return m_state; }

private:
    TextState m_state;
    std::vector<TextState> m_saved;
};
