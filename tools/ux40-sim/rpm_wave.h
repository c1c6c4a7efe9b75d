// The frequency the simulated module measures: a slow sine around a centre.
#pragma once

#include "ux40-sim/bytes.h"

#include <cstdint>

namespace ux40 {

struct RpmWave {
    unsigned centre = 1500;      // rpm
    unsigned swing = 300;        // rpm either side of the centre; 0 keeps it steady
    Micros period{20'000'000};   // one full swing

    // The value at time t, clamped to 0..65535.
    std::uint16_t at(Micros t) const;
};

// How often the module refreshes its measured value.
inline constexpr Micros rpm_update_interval{250'000};

} // namespace ux40
