// The settings a module leaves the factory with; the non-volatile copy
// starts from them when no stored copy is given.
#pragma once

#include "ux40-sim/module.h"

namespace ux40 {

Image factory_image();

// Firmware version word of the simulated module: 1.01 (hundredths), bit 0
// set because the firmware supports CAN2.0B.
inline constexpr std::uint16_t default_firmware = 0x0065;

} // namespace ux40
