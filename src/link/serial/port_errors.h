// The texts of the errors that opening a port raises, the system's error
// code behind a failure that QSerialPort reports, what kind of failure it is
// and what the user can do about it.
#pragma once

#include "link/com_port.h"

#include <QSerialPort>
#include <QString>

// "Specified device not found (COM4)."
QString device_not_found_text(const QString &device_name);

// "Can't open specified device COM2 (Error 16, Device or resource busy)"
QString open_failed_text(const QString &device_name, int system_code);

// A configuration step that failed on an open device, e.g. "Can't set baud
// rate of specified device COM2 (Error 22, Invalid argument)".
QString step_failed_text(const QString &step, const QString &device_name, int system_code);

// The system's error code (errno, or GetLastError on Windows) of the port's
// last failure.
int system_error_code(const QSerialPort &port);

// What kind of failure opening met: NotFound for a device that does not
// exist, NoPermission when the system refuses the user access, Busy when
// another program holds the device; Other for the rest.
PortProblem open_problem(QSerialPort::SerialPortError error, int system_code);

// What the user can do about a problem of the port `device_name` ("COM1",
// "/dev/ttyUSB0"), whose device on this machine is `device`, in the
// program's language (Russian unless English is chosen; zr57ctl always
// speaks Russian):
// - NotFound: which device the name stands for here and how to change that,
//   or where the connected adapters are listed;
// - NoPermission: the group that may use the device and how to join it;
// - Busy: that another program holds it, a modem manager being a common
//   cause, and how to find it.
// Empty for other problems.
QString port_problem_hint(PortProblem problem, const QString &device_name, const QString &device);
