// The serial ports found on this machine now, as the window's menu and
// `zr57ctl ports` list them, and whether each can be opened now.
#pragma once

#include "link/com_port.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

struct FoundPort {
    QString device;       // the device file, "/dev/ttyUSB0"
    QString stable_name;  // its name in /dev/serial/by-id, empty when it has none
    QString description;  // what the system calls it, "FT232R USB UART"
    QString manufacturer;
    QString serial_number;
    std::optional<std::uint16_t> vendor_id;
    std::optional<std::uint16_t> product_id;

    // The name the user knows it by: the stable one where there is one.
    QString name() const { return stable_name.isEmpty() ? device : stable_name; }
    // "0403:6001"; empty when the system does not tell.
    QString vid_pid() const;
    // What it is, in one line: description, maker, serial number, VID:PID,
    // those the system tells, joined with ", "; and the device file when
    // the name is the stable one.
    QString summary() const;
};

// The serial ports QSerialPortInfo finds, with their stable names from
// `by_id_dir` (/dev/serial/by-id, but for tests), sorted by device.
std::vector<FoundPort> found_ports(const QString &by_id_dir = QStringLiteral("/dev/serial/by-id"));

// Whether a device can be opened now, found without opening it (opening a
// serial device raises its DTR and RTS lines, and would take it from a
// program waiting for it): the device must exist and be readable and
// writable by this user, and no lock file of a running program and no
// open descriptor of another process this user may see must hold it.
struct PortAvailability {
    bool available = false;
    PortProblem problem = PortProblem::Other; // NotFound, NoPermission, Busy
    QString reason;                           // in Russian, empty when available
};
PortAvailability probe_port(const QString &device);
