// Lines of the frame log: "12.345 rx 44 80 00 10 00", the time in seconds
// since the simulator started, with milliseconds.
#pragma once

#include "ux40-sim/bytes.h"

#include <span>
#include <string>
#include <string_view>

namespace ux40 {

std::string log_line(Micros t, std::string_view what, std::span<const std::uint8_t> bytes = {});

} // namespace ux40
