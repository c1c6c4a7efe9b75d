// Byte values of the UX40 adapter's request and reply frames, and the
// ЖР57 module's parameter memory map.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ux40 {

// Byte 0 of a request; a reply to it starts with the same code.
namespace request {
inline constexpr std::uint8_t mode = 0x10;        // 10 <mode> 30
inline constexpr std::uint8_t find_module = 0x40; // 40 80 00
inline constexpr std::uint8_t write = 0x42;       // 42 80 <addr> <count> <data...> 00
inline constexpr std::uint8_t read = 0x44;        // 44 80 <addr> <count> 00
} // namespace request

// Fixed bytes inside frames.
namespace frame_mark {
inline constexpr std::uint8_t module = 0x80;   // byte 1 of module requests and replies
inline constexpr std::uint8_t end = 0x00;      // last byte of module requests
inline constexpr std::uint8_t mode_end = 0x30; // last byte of mode requests
} // namespace frame_mark

// Adapter modes the tool asks for.
namespace mode {
inline constexpr std::uint8_t first = 0x28;
inline constexpr std::uint8_t second = 0x20;
} // namespace mode

// An error reply is the single byte 0x80 | code, the code being that of the
// request that failed.
inline constexpr std::uint8_t error_flag = 0x80;
namespace error_reply {
inline constexpr std::uint8_t mode_not_supported = error_flag | request::mode;    // 0x90
inline constexpr std::uint8_t module_not_found = error_flag | request::find_module; // 0xC0
inline constexpr std::uint8_t write_failed = error_flag | request::write;          // 0xC2
inline constexpr std::uint8_t read_failed = error_flag | request::read;            // 0xC4
} // namespace error_reply

// The module's parameter memory.
inline constexpr std::size_t memory_size = 256;
inline constexpr std::size_t image_size = 40; // settings image at 0x00..0x27
namespace address {
inline constexpr std::uint8_t frequency = 0x1D; // 16 bits, low byte first
inline constexpr std::uint8_t version = 0x28;   // 16 bits, low byte first
inline constexpr std::uint8_t control = 0xE2;   // command byte, see below
} // namespace address

// Values written to the control byte.
namespace control {
inline constexpr std::uint8_t restart = 0xF2; // restart from the non-volatile copy
inline constexpr std::uint8_t store = 0x40;   // store the image in the non-volatile copy
} // namespace control

// Bit 0 of the firmware version word: the firmware supports CAN2.0B.
inline constexpr std::uint16_t version_can_bit = 0x0001;

} // namespace ux40
