// Error texts of the serial port.
#include "link/serial/port_errors.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <cstring>
#endif

namespace {

#ifdef Q_OS_WIN
constexpr int last_system_code = 2000;
constexpr int busy_code = ERROR_ACCESS_DENIED;
constexpr int invalid_code = ERROR_INVALID_PARAMETER;
constexpr int other_code = ERROR_GEN_FAILURE;
#else
constexpr int last_system_code = 255;
constexpr int busy_code = EBUSY;
constexpr int invalid_code = EINVAL;
constexpr int other_code = EIO;
#endif

QString system_text(int system_code)
{
#ifdef Q_OS_WIN
    return qt_error_string(system_code);
#else
    return QString::fromLocal8Bit(std::strerror(system_code));
#endif
}

QString error_suffix(int system_code)
{
    return QStringLiteral(" (Error %1, %2)").arg(system_code).arg(system_text(system_code));
}

} // namespace

QString device_not_found_text(const QString &device_name)
{
    return QStringLiteral("Specified device not found (%1).").arg(device_name);
}

QString open_failed_text(const QString &device_name, int system_code)
{
    return QStringLiteral("Can't open specified device ") + device_name + error_suffix(system_code);
}

QString step_failed_text(const QString &step, const QString &device_name, int system_code)
{
    return QStringLiteral("Can't ") + step + QStringLiteral(" of specified device ") + device_name +
           error_suffix(system_code);
}

// QSerialPort keeps the system's text of a failed call, made by
// qt_error_string(code), but not the code itself: the code is the one whose
// text that is. Failures of QSerialPort's own (the lock file of a port held
// elsewhere, a setting the driver cannot take) carry no system text and get
// the code that comes nearest.
int system_error_code(const QSerialPort &port)
{
    const QString text = port.errorString();
    for (int code = 1; code <= last_system_code; ++code)
        if (qt_error_string(code) == text)
            return code;
    switch (port.error()) {
    case QSerialPort::PermissionError:
        return busy_code;
    case QSerialPort::UnsupportedOperationError:
        return invalid_code;
    default:
        return other_code;
    }
}
