// The serial port through which the module link reaches the UX40 adapter.
//
// The link sees the port only through this class. The port runs at 19200
// bit/s, 8 data bits, no parity, 1 stop bit, no flow control, DTR and RTS
// inactive, raw bytes both ways; how it does so is up to the implementation.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <stdexcept>

// Raised by ComPort::Open when the device cannot be opened or configured.
// what() is the text shown to the user, e.g. "Specified device not found
// (COM4)." or "Can't open specified device COM2 (Error 5, Access is denied.)".
class ComPortError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ComPort {
public:
    virtual ~ComPort() = default;

    // Opens the device ("COM1".."COM4") and from then on raises OnRxChar.
    // Returns only when the port is open and configured; on any failure the
    // port is left closed and a ComPortError (or another std::runtime_error)
    // is thrown.
    virtual void Open(const QString &device_name) = 0;

    // Closes an open port. Once it has returned, OnRxChar is not raised any
    // more. Closing a closed port does nothing.
    virtual void Close() = 0;

    // Queues one byte for sending and returns at once; bytes go out in the
    // order written. On a closed port nothing is sent and nothing reported.
    virtual void WriteChar(std::uint8_t byte) = 0;

    // Takes the next received byte. Returns false when none was there.
    virtual bool ReadChar(std::uint8_t &byte) = 0;

    // Receive event, raised on the user-interface thread after bytes have
    // arrived, with the number of received bytes waiting. Set by the link.
    std::function<void(std::int32_t count)> OnRxChar;
};
