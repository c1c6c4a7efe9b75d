/*
 * Steps crc8_acc through the table byte by byte, so successive calls continue one CRC.
 */
#include "settings/crc8.h"

void Crc8::crc8_compute(const std::uint8_t *data, std::uint8_t length)
{
    for (unsigned i = 0; i < length; ++i)
        crc8_acc = crc8_table[crc8_acc ^ data[i]];
}
