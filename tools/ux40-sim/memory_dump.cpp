/*
 * Formats the module's memory as rows of hex text.
 */
#include "ux40-sim/memory_dump.h"

#include <cstdio>

namespace ux40 {

std::string dump_memory(const Memory &memory)
{
    std::string text;
    for (std::size_t row = 0; row < memory.size(); row += 16) {
        char address[24];
        std::snprintf(address, sizeof address, "%02zx: ", row);
        text += address;
        // memory_size is a multiple of 16, so the last row is full too.
        text += to_hex(std::span(memory).subspan(row, 16));
        text += '\n';
    }
    return text;
}

} // namespace ux40
