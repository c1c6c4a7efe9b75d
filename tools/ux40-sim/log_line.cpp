/*
 * Builds one line of the frame log, adding the hex bytes only when there are some.
 */
#include "ux40-sim/log_line.h"

#include <cstdio>

namespace ux40 {

std::string log_line(Micros t, std::string_view what, std::span<const std::uint8_t> bytes)
{
    // A count of 12345678 becomes 12345 ms and prints as 12.345.
    const long long ms = t.count() / 1000;
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%lld.%03lld ", ms / 1000, ms % 1000);
    std::string line = stamp;
    line += what;
    if (!bytes.empty()) {
        line += ' ';
        line += to_hex(bytes);
    }
    return line;
}

} // namespace ux40
