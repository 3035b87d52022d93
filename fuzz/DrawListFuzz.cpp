// Arbitrary drawing calls (rectangles, gradients, fonts, colours, texts and pictures anywhere,
// however large): the message they write reads back, as a page reads it, into the same drawing.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "display/DrawList.h"
#include "support/DrawListReader.h"

namespace {

// std::abort stops the run in every build, where an assert would check nothing under NDEBUG.
void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// Clamps to what a signed 16-bit field holds: 131068, the largest value Coordinate() gives,
// becomes 32767.
int Field16(int value) {
    return std::clamp(value, -32768, 32767);
}

Rect Written(const Rect& rect) {
    return {Field16(rect.left), Field16(rect.top), Field16(rect.right), Field16(rect.bottom)};
}

// The right and bottom edges are read as offsets from left and top, which can be negative, so the
// rectangle may come out empty or inverted.
Rect ReadRect(FuzzInput& input) {
    const int left = input.Coordinate();
    const int top = input.Coordinate();
    return {left, top, left + input.Coordinate(), top + input.Coordinate()};
}

ColorRef ReadColour(FuzzInput& input) {
    // Red and green are read in statements of their own, because C++ does not fix the order in
    // which a call's arguments are evaluated and the same input must give the same colour.
    const int red = input.Byte();
    const int green = input.Byte();
    return MakeRgb(red, green, input.Byte());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    const int width = input.Coordinate();
    CDrawListWriter writer(width, input.Coordinate());
    std::vector<std::string> texts;
    std::size_t fills = 0;
    std::size_t gradients = 0;
    std::size_t images = 0;
    // Each round takes at least the byte that picks the call, so the loop ends; a call cut short
    // by the end of the input gets zeros or an empty text.
    while (!input.Empty()) {
        switch (input.Byte() % 6) {
        case 0: {
            const Rect rect = ReadRect(input);
            writer.Fill(rect, ReadColour(input));
            ++fills;
            break;
        }
        case 1: {
            const Rect rect = ReadRect(input);
            const ColorRef top = ReadColour(input);
            const std::size_t before = writer.Bytes().size();
            writer.Gradient(rect, top, ReadColour(input));
            // A gradient may write nothing, so it counts only when the message has grown.
            gradients += writer.Bytes().size() != before;
            break;
        }
        case 2: {
            const int file = input.Byte() | (input.Byte() << 8);
            writer.Font(static_cast<std::uint16_t>(file), input.Coordinate(), input.Byte() & 1);
            break;
        }
        case 3:
            writer.Colour(ReadColour(input));
            break;
        case 4: {
            const Rect clip = ReadRect(input);
            const int x = input.Coordinate();
            const int baseline = input.Coordinate();
            const std::string_view text = input.Field();
            writer.Text(clip, x, baseline, text);
            // Only the first 65535 bytes are expected back: a text of 70000 bytes loses its last
            // 4465.
            texts.emplace_back(text.substr(0, 0xFFFF));
            break;
        }
        default: {
            const std::uint32_t picture = input.Byte() | (input.Byte() << 8);
            const Rect destination = ReadRect(input);
            writer.Image(picture, destination, ReadRect(input));
            ++images;
            break;
        }
        }
    }
    const std::string& bytes = writer.Bytes();
    const std::optional<DecodedDrawList> read = DrawListReader(bytes).Read();
    Require(read.has_value());
    // Fills, images and texts were counted on every call, even for an empty rectangle, so the
    // writer may not drop one.
    Require(read->fills.size() == fills && read->rows.size() == gradients && read->images.size() == images &&
            read->texts.size() == texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        Require(read->texts[i].utf8 == texts[i]);
    }
    for (const DecodedRows& rows : read->rows) {
        // Clamping must change no edge, and there is one colour per pixel row: a height of 40
        // needs 40.
        Require(Written(rows.rect) == rows.rect &&
                static_cast<int>(rows.colours.size()) == rows.rect.Height());
    }
    return 0;
}
