// Draws a picture at a box's height, its aspect ratio kept.
#include "display/ImageDrawing.h"

#include "image/DibImage.h"

void DrawImageFitted(Canvas& canvas, const std::shared_ptr<const DibImage>& image, const Rect& box,
                     ImageAlign align) {
    if (!image) {
        return;
    }
    const std::optional<Rect> placed = FitImage(image->Width(), image->Height(), box, align);
    if (placed) {
        canvas.PaintImage(*placed, image, {0, 0, image->Width(), image->Height()});
    }
}
