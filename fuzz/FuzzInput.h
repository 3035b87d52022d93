#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// Cuts a fuzzer's input into fields at a separator byte, so that one input can name several values
// (a query's parameters, a record's keywords and values).
class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size)
        : m_rest(reinterpret_cast<const char*>(data), size) {}

    bool Empty() const { return m_rest.empty(); }

    // The bytes up to the next 0x00 (or the end); the separator is dropped.
    std::string_view Field() {
        const std::size_t end = m_rest.find('\0');
        const std::string_view field = m_rest.substr(0, end);
        m_rest = end == std::string_view::npos ? std::string_view() : m_rest.substr(end + 1);
        return field;
    }

    // One byte as a number (0 at the end).
    std::uint8_t Byte() {
        if (m_rest.empty()) {
            return 0;
        }
        const auto byte = static_cast<std::uint8_t>(m_rest.front());
        m_rest.remove_prefix(1);
        return byte;
    }

    // Two bytes, little-endian, as a signed number: coordinates past any screen's.
    int Coordinate() {
        const int low = Byte();
        return static_cast<std::int16_t>(low | (Byte() << 8)) * 4;
    }

private:
    std::string_view m_rest;
};
