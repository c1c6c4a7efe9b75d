// The serial port the window opens when no other is given: the machine's
// "COM1".."COM4".
#pragma once

#include "link/com_port.h"

#include <memory>

std::unique_ptr<ComPort> make_serial_port();
