// The module link's serial port over Qt SerialPort.
//
// The port runs at 19200 bit/s, 8 data bits, no parity, 1 stop bit, without
// flow control, with DTR and RTS inactive, and passes raw bytes both ways.
// It is held exclusively while open (a lock file, and TIOCEXCL on Unix);
// input that waited before the opening is dropped. Everything runs on the
// thread that created the port, the user-interface thread: QSerialPort
// watches the device from its event loop, receives into its own buffer and
// sends what WriteChar queued.
//
// A device that goes away while open (unplugged, or a pseudo-terminal whose
// other end closed) is closed at once and without a message; the link notices
// by its reply time-out. Line errors are not reported.
#pragma once

#include "link/com_port.h"

#include <QMetaObject>
#include <QSerialPort>
#include <QString>

#include <array>
#include <cstdint>

class SerialComPort final : public ComPort {
public:
    SerialComPort();
    ~SerialComPort() override;
    SerialComPort(const SerialComPort &) = delete;
    SerialComPort &operator=(const SerialComPort &) = delete;

    // Opens the device that com_device() names for device_name. Throws
    // ComPortError with the texts of port_errors.h, the kind of problem and
    // what the user can do about it; a port that was open is closed first.
    void Open(const QString &device_name) override;
    void Close() override;
    void WriteChar(std::uint8_t byte) override;
    bool ReadChar(std::uint8_t &byte) override;
    QString Device() const override { return device_; }

    bool IsOpen() const;

private:
    void configure(const QString &device_name);
    void received();
    void failed(QSerialPort::SerialPortError error);

    QSerialPort port_;
    QString device_;
    std::array<QMetaObject::Connection, 2> events_;
};
