#include "ux40-sim/factory_image.h"

namespace ux40 {

Image factory_image()
{
    return {
        1,                      // 0x00 parameters may be changed over RS-485
        0x7F, 0x7F, 0x7F, 0x7F, // 0x01 after power-on: "8888"
        0x40, 0x40, 0x40, 0x40, // 0x05 waiting for data: "----"
        0x79, 0x50, 0x50, 0x00, // 0x09 data missing: "Err "
        3,                      // 0x0D data time-out (3 + 1) * 0.5 s
        33,                     // 0x0E pause after power-on 33 * 0.03 s
        1,                      // 0x0F show the missing-data pattern
        8,                      // 0x10 brightness: maximum
        1,                      // 0x11 RS-485 address
        2,                      // 0x12 RS-485 at 19200 bit/s
        57,                     // 0x13 module number
        1,                      // 0x14 frequency measurement on
        0,                      // 0x15 leading edge
        0,                      // 0x16 measuring period 0.5 s
        3,                      // 0x17 stop after 4 periods
        0,                      // 0x18 shown in rpm
        0x6D, 0x78, 0x5C, 0x73, // 0x19 shaft stopped: "StoP"
        0x00, 0x00,             // 0x1D measured frequency
        0,                      // 0x1F CAN reception off
        2,                      // 0x20 CAN at 250 kbit/s
        1,                      // 0x21 transmitter code
        0x01, 0x00,             // 0x22 transmitter number 1
        0,                      // 0x24 data code
        0,                      // 0x25 data offset
        0,                      // 0x26 unsigned int
        0,                      // 0x27 format "####"
    };
}

} // namespace ux40
