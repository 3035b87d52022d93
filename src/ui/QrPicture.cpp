// An address as a QR code picture for the dialogs, drawn by the screens' own QR painter.
#include "ui/QrPicture.h"

#include <QPainter>

#include "display/QrCodePainter.h"
#include "image/QrCode.h"
#include "ui/QtCanvas.h"
#include "ui/QtPaintCache.h"

QImage QrPicture(const QString& address, int side) {
    const std::optional<CQrCode> code = EncodeQrCode(address.toStdString());
    if (!code) {
        return {};
    }
    QImage picture(side, side, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    CQtPaintCache cache;
    QtCanvas canvas(painter, cache);
    const Rect painted = PaintQrCode(canvas, {0, 0, side, side}, *code);
    // Painting ends before the pixels are copied.
    painter.end();
    // Just the code and its quiet zone.
    return picture.copy(painted.left, painted.top, painted.Width(), painted.Height());
}
