/*
 * Hands the caller a new SerialComPort behind the ComPort interface.
 */
#include "ui/main/machine_port.h"

#include "link/serial/serial_com_port.h"

std::unique_ptr<ComPort> make_serial_port()
{
    return std::make_unique<SerialComPort>();
}
