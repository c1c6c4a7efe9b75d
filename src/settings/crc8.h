// CRC-8/MAXIM, the Dallas/Maxim 1-Wire CRC: polynomial 0x31 in reflected form
// 0x8C, initial value 0, input and output reflected, no final exclusive-or.
// The check value over "123456789" is 0xA1. A settings file ends with the CRC
// of its 40-byte image.
#pragma once

#include <array>
#include <cstdint>

namespace crc8_detail {
constexpr std::array<std::uint8_t, 256> make_table()
{
    std::array<std::uint8_t, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        unsigned crc = i;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1u) ? (crc >> 1) ^ 0x8Cu : crc >> 1;
        table[i] = static_cast<std::uint8_t>(crc);
    }
    return table;
}
} // namespace crc8_detail

// Entry i is the CRC of the single byte i.
inline constexpr std::array<std::uint8_t, 256> crc8_table = crc8_detail::make_table();

// The running CRC. Clear crc8_acc before each computation and read it after.
// Running the CRC over data followed by its own CRC byte ends at 0.
struct Crc8 {
    std::uint8_t crc8_acc = 0;

    // Runs the CRC over `length` bytes; a length of 0 leaves crc8_acc as it is.
    void crc8_compute(const std::uint8_t *data, std::uint8_t length);
};
