/*
 * Reduces the time modulo the period before taking the sine: with the defaults, 5 s gives phase
 * pi/2 and 1500 + 300 = 1800.
 */
#include "ux40-sim/rpm_wave.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ux40 {

std::uint16_t RpmWave::at(Micros t) const
{
    const double phase = 2 * std::numbers::pi * static_cast<double>(t.count() % period.count())
        / static_cast<double>(period.count());
    const double value = centre + swing * std::sin(phase);
    return static_cast<std::uint16_t>(std::clamp(std::lround(value), 0L, 65535L));
}

} // namespace ux40
