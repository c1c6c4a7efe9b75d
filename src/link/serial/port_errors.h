// The texts of the errors that opening a port raises, and the system's error
// code behind a failure that QSerialPort reports.
#pragma once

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
