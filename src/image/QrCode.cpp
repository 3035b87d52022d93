// Encodes text as a QR code's modules.
#include "image/QrCode.h"

#include <memory>
#include <string>

#include <qrencode.h>

std::optional<CQrCode> EncodeQrCode(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    const std::string terminated(text);
    // 8-bit mode keeps every byte as it is, whatever the library would guess from the text.
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeString8bit(terminated.c_str(), 0, QR_ECLEVEL_M), &QRcode_free);
    if (!code || code->width <= 0) {
        return std::nullopt;
    }
    const int size = code->width;
    std::vector<bool> dark(static_cast<size_t>(size) * static_cast<size_t>(size));
    for (size_t index = 0; index < dark.size(); ++index) {
        // Bit 0 of each byte is the module's colour; the others say what part of the code it is.
        dark[index] = (code->data[index] & 1U) != 0;
    }
    return CQrCode(size, std::move(dark));
}
