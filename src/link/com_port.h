// The port through which the module link reaches the UX40 adapter.
//
// The link sees the port only through this class. The port runs at 19200
// bit/s, 8 data bits, no parity, 1 stop bit, no flow control, DTR and RTS
// inactive, raw bytes both ways; how it does so is up to the implementation
// (a serial device, or a serial device server on the network).
#pragma once

#include "base/hinted_error.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <utility>

// What kind of failure a port met, for a front end that acts on it (a hint
// for the user, an error code for scripts).
enum class PortProblem : std::uint8_t {
    Other,
    BadName,         // the name names no port
    NotFound,        // no such device
    NotSerial,       // the name names something that is no serial device
    NoPermission,    // the system refuses access to the device
    Busy,            // another program holds the device
    HostNotFound,    // a network address whose host does not resolve
    Refused,         // the server refused the connection
    SettingsRefused, // the server refused the line settings
    Closed,          // the far end closed the connection
    TimedOut,        // no connection, or no answer from the server, in time
    NotRfc2217,      // an rfc2217:// server that does not speak Telnet with COM-port control
};

// Raised by ComPort::Open when the device cannot be opened or configured.
// what() is the text shown to the user, e.g. "Specified device not found
// (COM4)." or "Can't open specified device COM2 (Error 5, Access is denied.)".
// hint() says in Russian what the user can do about it (empty when there is
// nothing to say), and system_code() is the system's error code behind it
// (errno; 0 when there is none).
class ComPortError : public HintedError {
public:
    explicit ComPortError(const std::string &what, PortProblem problem = PortProblem::Other, QString hint = {},
                          int system_code = 0)
        : HintedError(what, std::move(hint)), problem_(problem), system_code_(system_code)
    {
    }
    PortProblem problem() const { return problem_; }
    int system_code() const { return system_code_; }

private:
    PortProblem problem_;
    int system_code_;
};

class ComPort {
public:
    virtual ~ComPort() = default;

    // Opens the port the user named ("COM1".."COM4", a device, or a network
    // address) and from then on raises OnRxChar. Returns once the port takes
    // bytes to send; on any failure the port is left closed and a
    // ComPortError (or another std::runtime_error) is thrown. A port that
    // still has to finish opening in the background (a network connection)
    // reports a later failure through OnFailure.
    virtual void Open(const QString &device_name) = 0;

    // Closes an open port. Once it has returned, neither OnRxChar nor
    // OnFailure is raised any more. Closing a closed port does nothing.
    virtual void Close() = 0;

    // Queues one byte for sending and returns at once; bytes go out in the
    // order written. On a closed port nothing is sent and nothing reported.
    virtual void WriteChar(std::uint8_t byte) = 0;

    // The bytes written since the last Flush make one frame: a port that
    // sends in packets sends them now, in one piece.
    virtual void Flush() {}

    // Takes the next received byte. Returns false when none was there.
    virtual bool ReadChar(std::uint8_t &byte) = 0;

    // What the last successful Open opened, as the system knows it
    // ("/dev/ttyUSB0", "tcp://10.0.0.5:4001"); the name given to Open when
    // the port has nothing better to say.
    virtual QString Device() const = 0;

    // Receive event, raised on the user-interface thread after bytes have
    // arrived, with the number of received bytes waiting. Set by the link.
    std::function<void(std::int32_t count)> OnRxChar;

    // Raised on the user-interface thread when an open port fails by itself
    // (the server closed the connection, refused the line settings, or
    // could not be reached). The port is closed by then; `why` is the
    // message for the user, naming the port. Set by the link. A serial
    // device that goes away closes without it: the link notices by its reply
    // time-out.
    std::function<void(const QString &why, PortProblem problem)> OnFailure;

    // Raised on the user-interface thread with a remark on the port worth
    // keeping in the trace, naming the port (settings a serial device
    // server did not confirm). Nothing fails by it. Set by the link.
    std::function<void(const QString &note)> OnNote;
};
