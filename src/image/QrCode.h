#pragma once

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

// A QR code's modules, row by row from the top left, without the quiet zone around them.
class CQrCode {
public:
    // The modules a QR code needs round it, in modules.
    static constexpr int kQuietZone = 4;

    CQrCode(int size, std::vector<bool> dark) : m_size(size), m_dark(std::move(dark)) {}

    int Size() const { return m_size; }
    bool Dark(int x, int y) const { return m_dark[static_cast<size_t>(y * m_size + x)]; }

private:
    int m_size;
    std::vector<bool> m_dark;
};

// The text (an address: ASCII) as a QR code of the smallest version that holds it, at error
// correction level M, as libqrencode makes it; none for an empty text or one too long for any
// version. The one place that calls libqrencode.
std::optional<CQrCode> EncodeQrCode(std::string_view text);
