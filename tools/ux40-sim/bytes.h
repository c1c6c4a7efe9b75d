// Byte strings as they travel on the line, and their hexadecimal text form.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ux40 {

using Bytes = std::vector<std::uint8_t>;

// Time on the simulator's own clock, counted from its start.
using Micros = std::chrono::microseconds;

// "44 80 00 10 00": two lower-case digits per byte, one blank between bytes.
std::string to_hex(std::span<const std::uint8_t> bytes);

// Reads hexadecimal bytes such as "44 80 00 10 00", "448000" or "44,80";
// blanks and commas between bytes are optional. Empty on malformed text.
std::optional<Bytes> from_hex(std::string_view text);

} // namespace ux40
