#pragma once

#include <QImage>
#include <QString>

// The address as a QR code picture of about `side` pixels, drawn by the screens' own QR painter;
// a null picture when it cannot be encoded.
QImage QrPicture(const QString& address, int side);
