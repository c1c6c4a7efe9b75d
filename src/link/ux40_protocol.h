// The request frames, reply codes and memory addresses of the exchange with
// the UX40 adapter and, through it, with the display module.
//
// Requests to the adapter: 10, mode byte, 30. Requests to the module: code
// (40 look for the module, 42 write, 44 read), 80, [address, count, data],
// 00. Multi-byte values travel low byte first.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

template <std::size_t N>
using Frame = std::array<std::uint8_t, N>;

// Addresses in the module's parameter memory.
namespace address {
inline constexpr std::uint8_t chunk_00 = 0x00; // image bytes 0..15
inline constexpr std::uint8_t chunk_10 = 0x10; // image bytes 16..31
inline constexpr std::uint8_t chunk_20 = 0x20; // image bytes 32..39
inline constexpr std::uint8_t freq = 0x1D;     // measured frequency, 2 bytes
inline constexpr std::uint8_t version = 0x28;  // firmware version, 2 bytes
} // namespace address

inline constexpr Frame<3> req_mode_28{0x10, 0x28, 0x30};
inline constexpr Frame<3> req_mode_20{0x10, 0x20, 0x30};
inline constexpr Frame<3> req_find_module{0x40, 0x80, 0x00};
// Read requests: 44, 80, address, count (byte 3), 00.
inline constexpr Frame<5> req_version{0x44, 0x80, address::version, 0x02, 0x00};
inline constexpr Frame<5> req_freq{0x44, 0x80, address::freq, 0x02, 0x00};
inline constexpr Frame<5> req_read_00{0x44, 0x80, address::chunk_00, 0x10, 0x00};
inline constexpr Frame<5> req_read_10{0x44, 0x80, address::chunk_10, 0x10, 0x00};
inline constexpr Frame<5> req_read_20{0x44, 0x80, address::chunk_20, 0x08, 0x00};
inline constexpr Frame<6> req_reset{0x42, 0x80, 0xE2, 0x01, 0xF2, 0x00};
inline constexpr Frame<6> req_save{0x42, 0x80, 0xE2, 0x01, 0x40, 0x00};

// req_write_image: this head (address 00, count 28 = 40), the 40 bytes of the
// parameter image, 00.
inline constexpr Frame<4> req_write_image_head{0x42, 0x80, address::chunk_00, 0x28};
inline constexpr std::size_t req_write_image_length = req_write_image_head.size() + req_write_image_head[3] + 1;

// Reply codes (byte 0 of a reply).
namespace reply {
inline constexpr std::uint8_t mode = 0x10;         // byte 1: mode answered
inline constexpr std::uint8_t module_found = 0x40;
inline constexpr std::uint8_t write = 0x42;        // byte 2: 00 = done
inline constexpr std::uint8_t read = 0x44;         // byte 2: address, data from byte read_data
inline constexpr std::size_t read_data = 4;
inline constexpr std::uint8_t error_flag = 0x80;   // error code in bits 0..6
inline constexpr std::uint8_t error_mode = 0x10;   // mode not supported
inline constexpr std::uint8_t error_module = 0x40; // module not found
} // namespace reply

// Request codes left in ModuleLink::command for the tick to send.
namespace code {
inline constexpr std::int32_t none = 0;
inline constexpr std::int32_t mode = 3;  // req_mode_28
inline constexpr std::int32_t read = 4;  // req_read_00
inline constexpr std::int32_t write = 5; // req_write_image
inline constexpr std::int32_t reset = 6; // req_reset
inline constexpr std::int32_t save = 7;  // req_save
} // namespace code
