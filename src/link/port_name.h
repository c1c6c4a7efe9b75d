// What the user calls a port, and what it stands for on this machine. Every
// front end names ports the same ways, and only this file resolves them:
//
//   COM1 .. COM4      the machine's serial ports as the window's menu offers
//                     them (com_device() says which device each one is)
//   /dev/ttyUSB0 ...  a serial device, under any of its names
//   tcp://HOST:PORT   a serial device server passing raw bytes
//   rfc2217://HOST:PORT  a serial device server speaking Telnet with
//                     COM-port control
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

struct PortName {
    enum class Kind { Serial, Tcp, Rfc2217 };
    Kind kind = Kind::Serial;
    QString device;          // Serial: the device file it opens now
    QString host;            // network: the server's host name or address
    std::uint16_t port = 0;  // network: its TCP port

    bool network() const { return kind != Kind::Serial; }
    // The device file, or "tcp://HOST:PORT" / "rfc2217://HOST:PORT".
    QString text() const;
};

// Parses `name`. Empty for a name that names no port (an empty name, a
// network address without host or with a bad port); `error` then says why.
std::optional<PortName> resolve_port_name(const QString &name, QString *error = nullptr);

// The same for two names of one port: the device file with its links
// followed, or the network address with the host in lower case.
QString port_identity(const QString &name);

// The device that opening `device_name` opens now.
//
// On Windows the names are the system's own and come back unchanged. On other
// systems "COM<n>" is the device file named by the environment variable
// ZR57_COM<n> when it is set and not empty; otherwise the first of
// ttyUSB<n-1>, ttyACM<n-1> and ttyS<n-1> in `dev_dir` that exists, else
// ttyS<n-1> there. Any other name is the device itself: a path from the
// root as it is, a relative path that exists (or begins with ./ or ../)
// from the working folder, any other name in `dev_dir` ("ttyUSB0",
// "pts/3"), so that every name of a device comes to one path.
//
// `dev_dir` is where the device files live: /dev, but for tests.
QString com_device(const QString &device_name, const QString &dev_dir = QStringLiteral("/dev"));
