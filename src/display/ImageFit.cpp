// Where a picture goes in a box when drawn at its height, its aspect ratio kept.
#include "display/ImageFit.h"

std::optional<Rect> FitImage(int imageWidth, int imageHeight, const Rect& box, ImageAlign align) {
    if (imageHeight == 0) {
        return std::nullopt;
    }
    // Adding 0.5 rounds: 250 by 150 at height 100 gives 167.
    const auto drawnWidth =
        static_cast<int>(static_cast<double>(box.Height()) * imageWidth / imageHeight + 0.5);
    Rect placed = box;
    placed.right = box.left + drawnWidth;
    // Negative for a wide picture: 140 in 100 centred shifts by -20.
    const int slack = box.right - placed.right;
    const int shift = align == ImageAlign::Center ? slack / 2 : align == ImageAlign::Right ? slack : 0;
    placed.left += shift;
    placed.right += shift;
    return placed;
}
