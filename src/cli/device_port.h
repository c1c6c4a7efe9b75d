// The serial port of one link of the command line: whatever name the link
// asks for, it opens the device the user named (a device path, or COM1 to
// COM4 mapped as the window maps them). A path that exists but is no
// character device (a regular file, a folder) is refused before opening.
#pragma once

#include "link/com_port.h"
#include "link/serial/serial_com_port.h"

#include <QString>

class DevicePort final : public ComPort {
public:
    explicit DevicePort(QString device);
    ~DevicePort() override;
    DevicePort(const DevicePort &) = delete;
    DevicePort &operator=(const DevicePort &) = delete;

    void Open(const QString &device_name) override;
    void Close() override;
    void WriteChar(std::uint8_t byte) override;
    bool ReadChar(std::uint8_t &byte) override;

    bool IsOpen() const { return port_.IsOpen(); }
    const QString &device() const { return device_; }

private:
    QString device_;
    SerialComPort port_;
};
