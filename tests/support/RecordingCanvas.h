#pragma once

#include <string>
#include <variant>
#include <vector>

#include "display/Canvas.h"

struct RecordedFill {
    Rect rect;
    ColorRef colour = 0;
};

struct RecordedGradient {
    Rect rect;
    ColorRef top = 0;
    ColorRef bottom = 0;
};

struct RecordedText {
    std::string text;
    Rect rect;
    unsigned format = 0;
    // Where the text itself landed: its extent placed in `rect` by the format.
    Rect box;
    FontSpec font;
    ColorRef colour = 0;
    bool transparent = false;
};

struct RecordedImage {
    Rect destination;
    Rect source;
    const DibImage* image = nullptr;
};

// Where a text's ink is: its box without the blanks at either end, clipped to its rectangle.
// Empty (zero width or height) for a text of blanks or one clipped away.
Rect InkBox(const RecordedText& text);

// True when two rectangles share at least one pixel.
bool Overlap(const Rect& a, const Rect& b);

using RecordedCall = std::variant<RecordedFill, RecordedGradient, RecordedText, RecordedImage>;

// A canvas that draws nothing and remembers every call, for checking geometry as data. Its text
// extents are simple and exact: half the font's pixel height per character wide, the pixel
// height high.
class CRecordingCanvas : public Canvas {
public:
    explicit CRecordingCanvas(int dpiY = 96);

    int LogicalDpiY() const override;
    void FillRect(const Rect& rect, ColorRef colour) override;
    void FillVerticalGradient(const Rect& rect, ColorRef top, ColorRef bottom) override;
    void SelectFont(const FontSpec& font) override;
    void SetTextColour(ColorRef colour) override;
    void SetTransparentText(bool transparent) override;
    void SetTextBackground(ColorRef colour) override;
    void DrawText(std::string_view text, const Rect& rect, unsigned format) override;
    Size MeasureText(std::string_view text) override;
    void PaintImage(const Rect& destination, const std::shared_ptr<const DibImage>& image,
                    const Rect& source) override;
    void SaveState() override;
    void RestoreState() override;

    const std::vector<RecordedCall>& Calls() const { return m_calls; }
    std::vector<RecordedFill> Fills() const;
    std::vector<RecordedGradient> Gradients() const;
    std::vector<RecordedText> Texts() const;
    std::vector<RecordedImage> Images() const;
    // Every font selected so far, in order, repeats included.
    const std::vector<FontSpec>& SelectedFonts() const { return m_selectedFonts; }
    void Clear();

private:
    struct State {
        FontSpec font;
        ColorRef textColour = 0;
        ColorRef textBackground = 0xFFFFFF;
        bool transparent = false;
    };

    template <typename Call> std::vector<Call> CallsOf() const;

    int m_dpiY;
    State m_state;
    std::vector<State> m_saved;
    std::vector<RecordedCall> m_calls;
    std::vector<FontSpec> m_selectedFonts;
};
